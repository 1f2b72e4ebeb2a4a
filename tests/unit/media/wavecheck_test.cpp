// What SDL_mixer is given of a music file: the format and the sound alone,
// in a header rebuilt to agree with them, or the file as it is.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include "encode.h"
#include "fixtures.h"
#include "media/wavecheck.h"

namespace {

using format_test::chunk;
using format_test::pcm;
using format_test::riff;

// 16-bit stereo at 8 kHz.
const QByteArray kFormat = QByteArray::fromHex("01000200401f0000007d000004001000");

// The buffer is gone when this returns, so the caller applies the image's `from` and `length` to
// its own copy of the file.
media::MusicImage imageOf(const QByteArray& file) {
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  return media::musicImage(buffer);
}

// With a `fault` set, `expected` stays empty and is never compared.
struct Case {
  const char* label;
  QByteArray file;
  std::string fault;  // empty: the image must rebuild to exactly `expected`
  QByteArray expected;
};

// An odd number of bytes: RIFF pads such a chunk to an even length with a byte that its size field
// doesn't count.
const QByteArray kSound("\x01\x02\x03\x04\x05", 5);

// The format faults are made by overwriting fields of kFormat in place, all little-endian:
// channels at byte 2, rate at 4, bits per sample at 14. So "\0\1" is 256 channels and "\0\0\x10\0"
// a rate of 1048576. The lengths given beside these literals keep their zero bytes, which would
// otherwise end the string. kFormat and kSound must stay above the table, since globals of one
// file are initialised in order.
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
    // 1 Hz would be resampled to 44100 times its size as it plays.
    {"rate_of_1_hz", riff(chunk("fmt ", QByteArray(kFormat).replace(4, 4, QByteArray("\1\0\0\0", 4))) +
                          chunk("data", kSound)),
     "такая частота не поддерживается", {}},
    {"rate_past_any_card", riff(chunk("fmt ", QByteArray(kFormat).replace(4, 4, QByteArray("\0\0\x10\0", 4))) +
                                chunk("data", kSound)),
     "такая частота не поддерживается", {}},
    {"no_bits_per_sample", riff(chunk("fmt ", QByteArray(kFormat).replace(14, 2, QByteArray("\0\0", 2))) +
                                chunk("data", kSound)),
     "такой формат не поддерживается", {}},
};

class Music : public ::testing::TestWithParam<Case> {};

TEST_P(Music, ImageHoldsFormatAndSoundOnly) {
  const Case& c = GetParam();
  const media::MusicImage image = imageOf(c.file);
  // Compared in every case, so a good file that is refused fails here with the fault's text shown.
  EXPECT_EQ(image.fault, c.fault);
  if (!c.fault.empty()) return;
  // Stops the test if the span runs past the file, as mid() would quietly shorten it and blur the
  // cause.
  ASSERT_LE(image.from + image.length, static_cast<std::uint64_t>(c.file.size()));
  QByteArray rebuilt = image.head + c.file.mid(static_cast<qsizetype>(image.from),
                                               static_cast<qsizetype>(image.length));
  // `total` may exceed head and sound by the padding, which is filled in as zeros here.
  rebuilt.append(QByteArray(static_cast<qsizetype>(image.total) - rebuilt.size(), '\0'));
  // Hex makes a mismatch readable, where raw bytes would not be.
  EXPECT_EQ(rebuilt.toHex(), c.expected.toHex());
  // Ties the two checks together: what musicImage() describes must also pass waveWhole().
  EXPECT_TRUE(media::waveWhole(rebuilt));
}

INSTANTIATE_TEST_SUITE_P(Files, Music, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.label); });

// The 4 bytes of the tag and 100 of filler make 104. An empty head, a start at 0 and a `total`
// equal to `length` mean that nothing is put before or after the file's own bytes.
TEST(Music, AnythingButRiffGoesAsItIs) {
  const QByteArray ogg = QByteArray("OggS") + QByteArray(100, 'o');
  const media::MusicImage image = imageOf(ogg);
  EXPECT_TRUE(image.fault.empty());
  EXPECT_TRUE(image.head.isEmpty());
  EXPECT_EQ(image.from, 0u);
  EXPECT_EQ(image.length, 104u);
  EXPECT_EQ(image.total, 104u);
}

struct EffectCase {
  const char* label;
  QByteArray wave;
  bool plays;
};

class Effect : public ::testing::TestWithParam<EffectCase> {};

// An effect goes to SDL whole from memory, so only what a card plays at a
// bounded cost goes at all.
TEST_P(Effect, PlaysOnlyWhatACardPlaysAtABoundedCost) {
  EXPECT_EQ(media::effectFits(GetParam().wave), GetParam().plays);
}

// The two cases at the bound lie either side of 16 MiB, 16777216 bytes. Going from 4 kHz 8-bit
// mono to 44.1 kHz 16-bit stereo multiplies the size by 11.025 * 2 * 2 = 44.1, so 380000 bytes
// become 16758000 and 390000 become 17199000. The 4608 bytes of nine_channels are 256 whole frames
// of 18, which leaves the channel count as the reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Waves, Effect,
    ::testing::Values(EffectCase{"game_effect", fixtures::wave(0.05, 1000, 0.5), true},
                      EffectCase{"low_rate_short", pcm(4000, 1, 8, 4000), true},
                      EffectCase{"rate_of_1_hz", pcm(1, 1, 16, 4000), false},
                      EffectCase{"rate_just_below_any_card", pcm(3999, 1, 16, 4000), false},
                      EffectCase{"nine_channels", pcm(44100, 9, 16, 4608), false},
                      EffectCase{"no_bits", pcm(44100, 1, 0, 4000), false},
                      // 8-bit mono at 4 kHz grows 44-fold at the device: 16 MB from 381 KB.
                      EffectCase{"just_within_the_bound", pcm(4000, 1, 8, 380000), true},
                      EffectCase{"past_the_bound", pcm(4000, 1, 8, 390000), false},
                      EffectCase{"cut_short", fixtures::wave(0.05, 1000, 0.5).chopped(4), false}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
