// What SDL_mixer is given of a music file: the format and the sound alone,
// in a header rebuilt to agree with them, or the file as it is.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include "fixtures.h"
#include "media/wavecheck.h"

namespace {

QByteArray chunk(const char* id, const QByteArray& body) {
  QByteArray out(id, 4);
  char size[4];
  qToLittleEndian<quint32>(static_cast<quint32>(body.size()), size);
  out.append(size, 4).append(body);
  if (body.size() & 1) out.append('\0');
  return out;
}

QByteArray riff(const QByteArray& chunks) {
  QByteArray out("RIFF\0\0\0\0WAVE", 12);
  qToLittleEndian<quint32>(static_cast<quint32>(chunks.size() + 4), out.data() + 4);
  return out + chunks;
}

// 16-bit stereo at 8 kHz.
const QByteArray kFormat = QByteArray::fromHex("01000200401f0000007d000004001000");

media::MusicImage imageOf(const QByteArray& file) {
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  return media::musicImage(buffer);
}

struct Case {
  const char* label;
  QByteArray file;
  std::string fault;  // empty: the image must rebuild to exactly `expected`
  QByteArray expected;
};

const QByteArray kSound("\x01\x02\x03\x04\x05", 5);

const Case kCases[] = {
    {"plain", riff(chunk("fmt ", kFormat) + chunk("data", kSound)), {},
     riff(chunk("fmt ", kFormat) + chunk("data", kSound))},
    {"metadata_left_out",
     riff(chunk("LIST", "INFOabc") + chunk("fmt ", kFormat) + chunk("id3 ", "xyz") + chunk("data", kSound) +
          chunk("smpl", "tail")),
     {}, riff(chunk("fmt ", kFormat) + chunk("data", kSound))},
    {"odd_format_keeps_its_size", riff(chunk("fmt ", kFormat + "x") + chunk("data", kSound)), {},
     riff(chunk("fmt ", kFormat + "x") + chunk("data", kSound))},
    {"sound_before_format", riff(chunk("data", kSound) + chunk("fmt ", kFormat)), "данные повреждены", {}},
    {"short_format", riff(chunk("fmt ", kFormat.left(14)) + chunk("data", kSound)), "данные повреждены", {}},
    {"256_channels", riff(chunk("fmt ", QByteArray(kFormat).replace(2, 2, QByteArray("\0\1", 2))) +
                          chunk("data", kSound)),
     "такое число каналов не поддерживается", {}},
    {"sound_cut_short", riff(chunk("fmt ", kFormat) + chunk("data", kSound)).chopped(2), "данные обрываются", {}},
    {"aiff", QByteArray("FORM\0\0\0\x04" "AIFF", 12), "такой формат не поддерживается", {}},
};

class Music : public ::testing::TestWithParam<Case> {};

TEST_P(Music, ImageHoldsFormatAndSoundOnly) {
  const Case& c = GetParam();
  const media::MusicImage image = imageOf(c.file);
  EXPECT_EQ(image.fault, c.fault);
  if (!c.fault.empty()) return;
  ASSERT_LE(image.from + image.length, static_cast<std::uint64_t>(c.file.size()));
  QByteArray rebuilt = image.head + c.file.mid(static_cast<qsizetype>(image.from),
                                               static_cast<qsizetype>(image.length));
  rebuilt.append(QByteArray(static_cast<qsizetype>(image.total) - rebuilt.size(), '\0'));
  EXPECT_EQ(rebuilt.toHex(), c.expected.toHex());
  EXPECT_TRUE(media::waveWhole(rebuilt));
}

INSTANTIATE_TEST_SUITE_P(Files, Music, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.label); });

TEST(Music, AnythingButRiffGoesAsItIs) {
  const QByteArray ogg = QByteArray("OggS") + QByteArray(100, 'o');
  const media::MusicImage image = imageOf(ogg);
  EXPECT_TRUE(image.fault.empty());
  EXPECT_TRUE(image.head.isEmpty());
  EXPECT_EQ(image.from, 0u);
  EXPECT_EQ(image.length, 104u);
  EXPECT_EQ(image.total, 104u);
}

}  // namespace
