// The game's sounds: three effects in each pack and the music loop.
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_reader.h"
#include "unit/tools/support/wave.h"

namespace tools_test {
namespace {

struct Effect {
  const char* entry;
  double minSeconds, maxSeconds;
};

const Effect kEffects[] = {
    {"WAVE/rotate", 0.03, 0.149},  // a flip must be over before the next click
    {"WAVE/strik", 0.3, 0.8},
    {"WAVE/kare", 0.8, 1.6},
};

class Effects : public ::testing::TestWithParam<const char*> {};

TEST_P(Effects, AreShortCleanPcmAtTheirLength) {
  const PackEntries p = readPack(gameDir() + "/" + GetParam());
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.entry);
    ASSERT_TRUE(p.count(e.entry));
    const Wave w = parseWave(p.at(e.entry));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_GE(w.seconds(), e.minSeconds);
    EXPECT_LE(w.seconds(), e.maxSeconds);
    EXPECT_NEAR(w.peakDb(), -6.0, 1.0);
    // Faded in and out: no click when the shuffle starts or stops it.
    EXPECT_LT(std::abs(w.samples.front()), 200);
    EXPECT_LT(std::abs(w.samples.back()), 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Effects, ::testing::Values("blq.dll", "blx.dll"));

Wave music() {
  QFile f(gameDir() + "/fon.wav");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return parseWave(f.readAll());
}

TEST(Music, IsAQuietLoopOfTwentyToFortySeconds) {
  const Wave w = music();
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, 44100);
  EXPECT_GE(w.seconds(), 20.0);
  EXPECT_LE(w.seconds(), 40.0);
  EXPECT_NEAR(w.peakDb(), -14.0, 1.0);
}

TEST(Music, LoopsWithoutAJumpAtTheSeam) {
  const Wave w = music();
  ASSERT_TRUE(w.ok);
  ASSERT_GE(w.channels, 1);
  const auto ch = std::size_t(w.channels);
  const std::size_t frames = w.samples.size() / ch;
  ASSERT_GT(frames, 1000u);
  for (std::size_t c = 0; c < ch; ++c) {
    SCOPED_TRACE(c);
    // How far the music moves from one sample to the next inside the file.
    std::vector<int> steps;
    for (std::size_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(w.samples[i * ch + c] - w.samples[(i - 1) * ch + c]));
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
    const int usual = steps[steps.size() * 99 / 100];

    const int last = w.samples[(frames - 1) * ch + c], first = w.samples[c];
    EXPECT_LE(std::abs(last - first), std::max(usual, 16)) << "last " << last << ", first " << first;
    // The slope carries on too, or the seam would be a kink.
    const int slopeEnd = last - w.samples[(frames - 2) * ch + c];
    const int slopeStart = w.samples[ch + c] - first;
    EXPECT_LE(std::abs(slopeEnd - slopeStart), std::max(usual, 16));
  }
}

}  // namespace
}  // namespace tools_test
