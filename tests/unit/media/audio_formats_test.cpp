// Music of every sample format SDL2_mixer played is heard as it played it:
// the file's samples as SDL decodes them for the 16-bit stereo device. SDL's
// disk driver records the game's device; a program of its own, since the
// device opens once per program and the music never stops.
#include <gtest/gtest.h>

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fixtures.h"
#include "media/audio.h"
#include "mixer_reference.h"
#include "recording.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Samples;
using fixtures::samplesOf;

const fixtures::Recording& kDevice = fixtures::diskDevice();

// A RIFF WAVE of stereo 44.1 kHz sound data in the format `tag`; an
// extensible format chunk names `tag` in its sub-format instead.
QByteArray riffWave(quint16 tag, quint16 bits, const QByteArray& data, bool extensible = false) {
  QByteArray fmt(extensible ? 40 : 16, '\0');
  qToLittleEndian<quint16>(extensible ? 0xfffe : tag, fmt.data());
  qToLittleEndian<quint16>(2, fmt.data() + 2);
  qToLittleEndian<quint32>(44100, fmt.data() + 4);
  qToLittleEndian<quint32>(44100u * 2 * bits / 8, fmt.data() + 8);
  qToLittleEndian<quint16>(static_cast<quint16>(2 * bits / 8), fmt.data() + 12);
  qToLittleEndian<quint16>(bits, fmt.data() + 14);
  if (extensible) {
    qToLittleEndian<quint16>(22, fmt.data() + 16);
    qToLittleEndian<quint16>(bits, fmt.data() + 18);
    qToLittleEndian<quint32>(3, fmt.data() + 20);  // front left and right
    // The sub-format's GUID: the tag, then the fixed tail of every such GUID.
    qToLittleEndian<quint16>(tag, fmt.data() + 24);
    std::memcpy(fmt.data() + 28, "\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12);
  }
  QByteArray out = "RIFF" + QByteArray(4, '\0') + "WAVEfmt " + QByteArray(4, '\0') + fmt + "data" + QByteArray(4, '\0') + data;
  qToLittleEndian<quint32>(static_cast<quint32>(out.size() - 8), out.data() + 4);
  qToLittleEndian<quint32>(static_cast<quint32>(fmt.size()), out.data() + 16);
  qToLittleEndian<quint32>(static_cast<quint32>(data.size()), out.data() + 24 + fmt.size());
  if (data.size() & 1) out += '\0';
  return out;
}

// Sound data of `count` samples, each from `sample(i)` in `bytes` bytes.
template <typename F>
QByteArray samplesFrom(int count, int bytes, F sample) {
  QByteArray data(count * bytes, '\0');
  for (int i = 0; i < count; ++i) sample(i, data.data() + i * bytes);
  return data;
}

// Loud, changing, and every value of a byte: half a second of stereo.
constexpr int kMusicSamples = 44100;
double level(int i) { return 0.9 * std::sin(i * 0.0123) * (i % 7 == 0 ? -1 : 1); }

// Where, from `from` on, the recording first holds the start of `music`;
// -1 when it never does.
long long startOf(const Samples& heard, const Samples& music, long long from) {
  const auto lead = std::find_if(music.begin(), music.end(), [](qint16 s) { return s != 0; }) - music.begin();
  const long long n = std::min<long long>(64, static_cast<long long>(music.size()) - lead);
  for (long long i = from + lead; i + n <= static_cast<long long>(heard.size()); i += 2)
    if (std::equal(music.begin() + lead, music.begin() + lead + n, heard.begin() + i)) return i - lead;
  return -1;
}

// Music in each sample format SDL2_mixer played, heard as SDL decodes the
// same file (64-bit float as the 32-bit float it narrows to, which is what
// SDL2_mixer played of it): the telephone codes through every code there is.
TEST(SameSamples, MusicOfEveryFormatAsSdlMixerPlayedIt) {
  const auto floats = [](int i, char* to) { qToLittleEndian(static_cast<float>(level(i)), to); };
  const QByteArray asFloat = riffWave(3, 32, samplesFrom(kMusicSamples, 4, floats));
  const QByteArray codes = samplesFrom(kMusicSamples, 1, [](int i, char* to) { *to = char(i * 37); });
  const QByteArray otherCodes = samplesFrom(kMusicSamples, 1, [](int i, char* to) { *to = char(i * 37 + 5); });
  const struct {
    const char* label;
    QByteArray music;
    QByteArray sameAs;  // what SDL decodes to the same samples; the music itself when empty
    bool converted = true;  // SDL converts its samples for the 16-bit device
  } kCases[] = {
      {"pcm_8", riffWave(1, 8, codes), {}},
      {"pcm_16", riffWave(1, 16, samplesFrom(kMusicSamples, 2, [](int i, char* to) {
                            qToLittleEndian(static_cast<qint16>(level(i) * 32767), to);
                          })), {}, false},
      {"pcm_24", riffWave(1, 24, samplesFrom(kMusicSamples, 3, [](int i, char* to) {
                            const auto v = static_cast<qint32>(level(i) * 8388607);
                            to[0] = char(v), to[1] = char(v >> 8), to[2] = char(v >> 16);
                          })), {}},
      {"pcm_32", riffWave(1, 32, samplesFrom(kMusicSamples, 4, [](int i, char* to) {
                            qToLittleEndian(static_cast<qint32>(level(i) * 2147483000.0), to);
                          })), {}},
      {"float_32", asFloat, {}},
      {"float_64", riffWave(3, 64, samplesFrom(kMusicSamples, 8, [](int i, char* to) {
                              qToLittleEndian(static_cast<double>(static_cast<float>(level(i))), to);
                            })), asFloat},
      {"a_law", riffWave(6, 8, codes), {}, false},
      {"mu_law", riffWave(7, 8, codes), {}, false},
      // SDL's own reader knows no extensible µ-law: its plain twin is the same samples.
      {"mu_law_extensible", riffWave(7, 8, otherCodes, true), riffWave(7, 8, otherCodes), false},
  };
  std::vector<QByteArray> decodable;
  for (const auto& c : kCases) decodable.push_back(c.sameAs.isEmpty() ? c.music : c.sameAs);
  const std::vector<Samples> chunks = fixtures::mixerDecoded(decodable);
  ASSERT_EQ(chunks.size(), decodable.size());

  fixtures::TempCwd cwd;
  for (std::size_t n = 0; n < std::size(kCases); ++n) {
    SCOPED_TRACE(kCases[n].label);
    const Samples& want = chunks[n];
    ASSERT_EQ(want.size(), static_cast<std::size_t>(kMusicSamples)) << "SDL2_mixer did not decode it";
    const fs::path file = cwd / (std::string(kCases[n].label) + ".wav");
    fixtures::writeFile(file, kCases[n].music);
    const long long from = kDevice.size() / 2;
    ASSERT_NO_THROW(media::audio().openMusic(file.string()));
    media::audio().playMusic();
    // Its start, and once round and again.
    const QByteArray pcm = kDevice.waitFor(fixtures::after(kDevice.size(), 1.3));
    const Samples heard = samplesOf(pcm.constData(), pcm.size());
    const long long at = startOf(heard, want, from);
    ASSERT_GE(at, 0) << "never heard from its start";
    const long long length = static_cast<long long>(want.size()) + 4096;
    ASSERT_LE(at + length, static_cast<long long>(heard.size()));
    // Where SDL converts the samples for the device, its reader and its
    // stream may round a sample apart (one step); 16-bit ones it passes on.
    const int step = kCases[n].converted ? 1 : 0;
    long long bad = 0;
    for (long long i = 0; i < length; ++i) {
      const int off = heard[static_cast<std::size_t>(at + i)] - want[static_cast<std::size_t>(i) % want.size()];
      bad += std::abs(off) > step;
    }
    EXPECT_EQ(bad, 0);
  }
}

}  // namespace
