// Why an effect is played as silence, in the words the pack builder warns with.
#include <gtest/gtest.h>

#include <QtEndian>

#include "encode.h"
#include "format/wave.h"

namespace {

using format_test::chunk;
using format_test::formatChunk;
using format_test::pcm;
using format_test::riff;

TEST(Wave, EachSilenceHasItsReason) {
  // Each faulty row spoils one thing. Nine 16-bit channels make 18-byte frames, so 4608 bytes are
  // 256 whole frames and only the channel count is odd. 390000 bytes at 4000 one-byte samples a
  // second last 97.5 seconds, small in the file but far larger once converted for the device. The
  // short format drops its 8-byte chunk header and keeps 14 bytes, losing the bit depth.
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
       riff(formatChunk(22050, 1, 16) + chunk("data", QByteArray(100, 'x'), 5000)),
       "данные обрываются"},
      {"sound_before_format", riff(chunk("data", QByteArray(100, 'x'), 100) + formatChunk(22050, 1, 16)),
       "данные повреждены"},
      {"short_format", riff(chunk("fmt ", formatChunk(22050, 1, 16).mid(8, 14)) + chunk("data", QByteArray(100, 'x'), 100)),
       "данные повреждены"},
      {"not_riff", QByteArray("ID3\x03 an mp3, really"), "не звук RIFF WAVE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format::effectFault(c.wave), c.fault) << c.label;
    EXPECT_EQ(format::effectFits(c.wave), std::string(c.fault).empty()) << c.label;
  }
  EXPECT_TRUE(format::isRiffWave(pcm(22050, 1, 16, 10)));
  // The explicit 12 keeps the form type in: without it the array would end at the first zero byte,
  // after "RIFF".
  EXPECT_FALSE(format::isRiffWave(QByteArray("RIFF\0\0\0\0AVI ", 12)));
}

}  // namespace
