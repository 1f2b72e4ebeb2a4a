// The game's own mix plays the samples SDL2_mixer played: the built-in
// effects as SDL2_mixer converts them for the device, the music as its
// file holds them, looping, and an effect over the music summed and
// clipped as SDL mixes. SDL's disk driver records the game's device; a
// program of its own, since the device opens once per program.
#include <gtest/gtest.h>

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fixtures.h"
#include "media/audio.h"
#include "mixer_reference.h"
#include "media/pack.h"
#include "recording.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Samples;
using fixtures::samplesOf;

const fixtures::Recording& kDevice = fixtures::diskDevice();
// The device mixes in blocks of 2048 stereo frames; a sound starts on one.
constexpr long long kBlock = 2048 * 2;

// The sound data of a RIFF WAVE file.
Samples waveData(const QByteArray& wave) {
  for (qsizetype at = 12; at + 8 <= wave.size();) {
    const auto length = static_cast<qsizetype>(qFromLittleEndian<quint32>(wave.constData() + at + 4));
    if (wave.mid(at, 4) == "data") return samplesOf(wave.constData() + at + 8, length);
    at += 8 + length + (length & 1);
  }
  return {};
}

qint16 clipped(int sum) { return static_cast<qint16>(std::clamp(sum, -32768, 32767)); }

// What the recording should hold at sample `i`: the music, and `effect`
// on top from `at` on.
qint16 expected(const Samples& music, long long musicAt, const Samples& effect, long long at, long long i) {
  const auto k = static_cast<std::size_t>(i - at);
  const int over = i >= at && k < effect.size() ? effect[k] : 0;
  return clipped(music[static_cast<std::size_t>(i - musicAt) % music.size()] + over);
}

// Where, from `from` on, the recording first leaves the music with `effect`
// from `at`: the start of the block the next effect began in.
long long onset(const Samples& heard, const Samples& music, long long musicAt, const Samples& effect,
                long long at, long long from) {
  for (long long i = from; i < static_cast<long long>(heard.size()); ++i)
    if (heard[static_cast<std::size_t>(i)] != expected(music, musicAt, effect, at, i)) return i / kBlock * kBlock;
  return -1;
}

// How many samples of [at, to) differ from the music with `effect` on top.
long long mismatches(const Samples& heard, const Samples& music, long long musicAt, const Samples& effect,
                     long long at, long long to) {
  long long bad = 0;
  for (long long i = at; i < to; ++i) bad += heard[static_cast<std::size_t>(i)] != expected(music, musicAt, effect, at, i);
  return bad;
}

TEST(SameSamples, EffectsAndMusicAsSdlMixerPlayedThem) {
  const fs::path game = std::getenv("TIMPA_GAME_DIR");
  const media::PackHandle pack = media::openPackFile((game / "blq.dll").string());
  ASSERT_TRUE(pack);
  // The game's three effects, and a mono tone at another rate SDL resamples.
  const std::vector<QByteArray> waves = {media::readEffect(*pack, "rotate"), media::readEffect(*pack, "strik"),
                                         media::readEffect(*pack, "kare"),
                                         fixtures::wave(0.4, 660, 0.9, 22050, 1)};
  const std::vector<Samples> chunks = fixtures::mixerDecoded(waves);
  ASSERT_EQ(chunks.size(), waves.size());
  for (const Samples& c : chunks) ASSERT_FALSE(c.empty());
  const Samples music = waveData(fixtures::readFile(game / "fon.wav"));
  ASSERT_FALSE(music.empty());

  media::audio().openMusic((game / "fon.wav").string());
  media::audio().playMusic();
  kDevice.waitFor(fixtures::after(0, 0.5));
  // Each effect alone over the music; then the long fanfare cut off by a
  // turn, and the turn heard whole.
  std::vector<std::pair<std::size_t, long long>> played;  // which, from where on in the recording
  for (std::size_t n : {0, 1, 3, 2, 0}) {
    played.emplace_back(n, kDevice.size());
    media::audio().playEffect("effect" + std::to_string(n), waves[n]);
    const double wait = n == 2 ? 0.4 : 1.6;
    kDevice.waitFor(fixtures::after(kDevice.size(), wait));
  }
  const QByteArray pcm = kDevice.waitFor(fixtures::after(kDevice.size(), 0.3));
  const Samples heard = samplesOf(pcm.constData(), pcm.size());

  // The music from its first sample on, with nothing of ours added.
  const auto first = std::find_if(heard.begin(), heard.end(), [](qint16 s) { return s != 0; }) - heard.begin();
  const auto lead = std::find_if(music.begin(), music.end(), [](qint16 s) { return s != 0; }) - music.begin();
  const long long musicAt = (first - lead) / 2 * 2;
  ASSERT_GE(musicAt, 0);
  std::vector<long long> starts;
  const Samples none;
  for (const auto& [n, from] : played) {
    const Samples& before = starts.empty() ? none : chunks[played[starts.size() - 1].first];
    const long long beforeAt = starts.empty() ? musicAt : starts.back();
    const long long at = onset(heard, music, musicAt, before, beforeAt, std::max(from / 2, beforeAt + 1));
    ASSERT_GE(at, 0) << "effect " << n << " never heard";
    starts.push_back(at);
  }
  EXPECT_EQ(mismatches(heard, music, musicAt, none, musicAt, starts.front()), 0) << "the music alone";
  for (std::size_t i = 0; i < played.size(); ++i) {
    const Samples& effect = chunks[played[i].first];
    const long long end = i + 1 < starts.size() ? starts[i + 1] : static_cast<long long>(heard.size());
    SCOPED_TRACE("effect " + std::to_string(played[i].first) + " at sample " + std::to_string(starts[i]));
    if (played[i].first != 2) {
      ASSERT_GE(end - starts[i], static_cast<long long>(effect.size())) << "cut short";
    }
    EXPECT_EQ(mismatches(heard, music, musicAt, effect, starts[i], end), 0);
  }
}

}  // namespace
