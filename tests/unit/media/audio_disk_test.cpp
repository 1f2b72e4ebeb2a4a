// The real mixer, recorded by SDL's disk driver. The device opens once per
// program, so this is a program of its own. Its tests are plain TESTs so
// that, run together, they keep this order: the music never stops, so it
// comes last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtEndian>

#include <cstdlib>
#include <filesystem>

#include "fixtures.h"
#include "media/audio.h"
#include "recording.h"

namespace fs = std::filesystem;
using fixtures::after;
using fixtures::peak;

namespace {

constexpr int kLoud = 8000;  // the test tones peak at half scale, 16383

const std::string kOutput = [] {
  const fs::path out = fs::temp_directory_path() / ("timpa-audio-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  return out.string();
}();

class RemoveOutput : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove(kOutput); }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new RemoveOutput);

const fixtures::Recording kDevice(kOutput);

TEST(DiskAudio, EffectIsHeard) {
  const QByteArray tone = fixtures::wave(0.3, 1000, 0.5);
  media::prepareAudio();  // opened beside the caller, as the game starts it
  media::audio().playEffect("rotate", tone);  // waits for it
  const long long start = kDevice.size();
  media::audio().playEffect("rotate", tone);
  const QByteArray out = kDevice.waitFor(after(start, 0.8));
  EXPECT_GT(peak(out, start, after(start, 0.8)), kLoud);

  // The same bytes again: the kept chunk must still play.
  const long long again = after(start, 0.8);
  media::audio().playEffect("rotate", tone);
  const QByteArray out2 = kDevice.waitFor(after(again, 0.8));
  EXPECT_GT(peak(out2, again, after(again, 0.8)), kLoud);
}

TEST(DiskAudio, BrokenEffectStaysSilent) {
  media::audio().playEffect("strik", fixtures::wave(0.01, 1000, 0.0));
  const long long start = kDevice.size();
  media::audio().playEffect("strik", "RIFF\x20\0\0\0WAVEfmt nonsense here");
  const QByteArray out = kDevice.waitFor(after(start, 0.5));
  EXPECT_EQ(peak(out, start, after(start, 0.5)), 0);
}

// Loud sounds SDL would play, at a cost no effect is worth: a rate below
// any card's, and one that decodes to more than an effect may take.
TEST(DiskAudio, EffectBeyondWhatACardPlaysStaysSilent) {
  const struct {
    const char* label;
    QByteArray wave;
  } kCases[] = {{"rate_below_any_card", fixtures::wave(0.5, 500, 0.5, 3999, 1)},
                {"too_long_decoded", fixtures::wave(200, 500, 0.5, 4000, 1)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    media::audio().playEffect("kare", fixtures::wave(0.01, 1000, 0.0));
    const long long start = kDevice.size();
    media::audio().playEffect("kare", c.wave);
    const QByteArray out = kDevice.waitFor(after(start, 0.5));
    EXPECT_EQ(peak(out, start, after(start, 0.5)), 0);
  }
}

TEST(DiskAudio, NewEffectCutsTheOldOneOff) {
  const QByteArray longTone = fixtures::wave(3.0, 1000, 0.5);
  const QByteArray hush = fixtures::wave(0.05, 1000, 0.0);
  // Under another name, and under the same name with other bytes.
  for (const char* second : {"strik", "kare"}) {
    SCOPED_TRACE(second);
    media::audio().playEffect("kare", hush);
    const long long start = kDevice.size();
    media::audio().playEffect("kare", longTone);
    kDevice.waitFor(after(start, 0.4));
    const long long cut = kDevice.size();
    media::audio().playEffect(second, hush);
    // The long tone had over two seconds to go; after the cut and the
    // device's latency there must be nothing left of it.
    const QByteArray out = kDevice.waitFor(after(cut, 1.6));
    EXPECT_GT(peak(out, start, cut), kLoud);
    EXPECT_EQ(peak(out, after(cut, 0.5), after(cut, 1.6)), 0);
  }
}

// The music is read from its file as it plays: metadata the decoder must
// never see are left out, and a file cut short after it was opened plays
// on as silence instead of stalling the device.
TEST(DiskAudio, MusicStreamsFromItsFile) {
  fixtures::TempCwd cwd;
  const QByteArray tone = fixtures::wave(1.5, 440, 0.5);
  // An odd-sized LIST chunk (with its pad byte) between the header and "fmt ".
  QByteArray tagged = tone.left(12) + QByteArray("LIST\x05\0\0\0INFOx\0", 14) + tone.mid(12);
  qToLittleEndian<quint32>(static_cast<quint32>(tagged.size() - 8), tagged.data() + 4);
  fixtures::writeFile(cwd / "fon.wav", tagged);
  media::audio().openMusic((cwd / "fon.wav").string());
  long long start = kDevice.size();
  media::audio().playMusic();
  QByteArray out = kDevice.waitFor(after(start, 1.0));
  for (double t = 0.3; t < 0.95; t += 0.1)
    EXPECT_GT(peak(out, after(start, t), after(start, t + 0.1)), kLoud) << "at " << t << " s";

  fs::resize_file(cwd / "fon.wav", 100);
  kDevice.waitFor(after(kDevice.size(), 2.0));  // past the end of what was buffered
  start = kDevice.size();
  out = kDevice.waitFor(after(start, 1.0));
  ASSERT_GE(out.size(), after(start, 1.0)) << "the device stalled";
  EXPECT_EQ(peak(out, start, after(start, 1.0)), 0);
}

TEST(DiskAudio, MusicPlaysAgainAndAgain) {
  fixtures::TempCwd cwd;
  fixtures::writeFile(cwd / "fon.wav", fixtures::wave(0.3, 440, 0.5));
  media::audio().openMusic((cwd / "fon.wav").string());
  const long long start = kDevice.size();
  media::audio().playMusic();
  const QByteArray out = kDevice.waitFor(after(start, 1.6));
  // A 0.3 s tune still sounds in every tenth of a second well past its
  // second repeat.
  for (double t = 0.7; t < 1.55; t += 0.1)
    EXPECT_GT(peak(out, after(start, t), after(start, t + 0.1)), kLoud) << "at " << t << " s";
}

}  // namespace
