// The real shuffle's effects, recorded by SDL's disk driver. The device opens
// once per program, so this is a program of its own; the music, which never
// stops once started, has another.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "media/audio.h"
#include "recording.h"

using fixtures::after;
using fixtures::kLoud;
using fixtures::peak;

namespace {

const fixtures::Recording& kDevice = fixtures::diskDevice();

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

}  // namespace
