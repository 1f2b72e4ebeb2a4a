// Why an effect is played as silence, in the words the pack builder warns with.
#include <gtest/gtest.h>

#include <QtEndian>

#include "format/wave.h"

namespace {

QByteArray chunk(const char* id, const QByteArray& body, quint32 claimed) {
  QByteArray out(id, 4);
  char size[4];
  qToLittleEndian<quint32>(claimed, size);
  out.append(size, 4).append(body);
  if (body.size() & 1) out.append('\0');
  return out;
}

QByteArray format(std::uint32_t rate, quint16 channels, quint16 bits) {
  QByteArray f(16, '\0');
  qToLittleEndian<quint16>(1, f.data());
  qToLittleEndian<quint16>(channels, f.data() + 2);
  qToLittleEndian<quint32>(rate, f.data() + 4);
  qToLittleEndian<quint32>(rate * channels * bits / 8, f.data() + 8);
  qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), f.data() + 12);
  qToLittleEndian<quint16>(bits, f.data() + 14);
  return f;
}

QByteArray riff(const QByteArray& chunks) {
  QByteArray out("RIFF\0\0\0\0WAVE", 12);
  qToLittleEndian<quint32>(static_cast<quint32>(chunks.size() + 4), out.data() + 4);
  return out + chunks;
}

QByteArray pcm(std::uint32_t rate, quint16 channels, quint16 bits, qsizetype bytes) {
  return riff(chunk("fmt ", format(rate, channels, bits), 16) +
              chunk("data", QByteArray(bytes, '\x40'), static_cast<quint32>(bytes)));
}

TEST(Wave, EachSilenceHasItsReason) {
  const struct {
    const char* label;
    QByteArray wave;
    const char* fault;  // empty: it plays
  } cases[] = {
      {"plays", pcm(22050, 1, 16, 4000), ""},
      {"rate_of_1_hz", pcm(1, 1, 16, 4000), "такая частота не поддерживается"},
      {"nine_channels", pcm(44100, 9, 16, 4608), "такое число каналов не поддерживается"},
      {"no_bits", pcm(44100, 1, 0, 4000), "такой формат не поддерживается"},
      {"too_long_at_the_device", pcm(4000, 1, 8, 390000), "звук слишком длинный"},
      {"sound_cut_short",
       riff(chunk("fmt ", format(22050, 1, 16), 16) + chunk("data", QByteArray(100, 'x'), 5000)),
       "данные обрываются"},
      {"sound_before_format", riff(chunk("data", QByteArray(100, 'x'), 100) + chunk("fmt ", format(22050, 1, 16), 16)),
       "данные повреждены"},
      {"short_format", riff(chunk("fmt ", format(22050, 1, 16).left(14), 14) + chunk("data", QByteArray(100, 'x'), 100)),
       "данные повреждены"},
      {"not_riff", QByteArray("ID3\x03 an mp3, really"), "не звук RIFF WAVE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format::effectFault(c.wave), c.fault) << c.label;
    EXPECT_EQ(format::effectFits(c.wave), std::string(c.fault).empty()) << c.label;
  }
  EXPECT_TRUE(format::isRiffWave(pcm(22050, 1, 16, 10)));
  EXPECT_FALSE(format::isRiffWave(QByteArray("RIFF\0\0\0\0AVI ", 12)));
}

}  // namespace
