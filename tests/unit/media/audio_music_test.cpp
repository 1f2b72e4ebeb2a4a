// The real shuffle's music, recorded by SDL's disk driver: a program of its
// own, since the device opens once per program and the music never stops.
#include <gtest/gtest.h>

#include <QtEndian>

#include <filesystem>

#include "fixtures.h"
#include "media/audio.h"
#include "recording.h"

namespace fs = std::filesystem;
using fixtures::after;
using fixtures::kLoud;
using fixtures::peak;

namespace {

const fixtures::Recording& kDevice = fixtures::diskDevice();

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
