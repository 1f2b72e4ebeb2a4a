#include "tools/art/music.h"

#include <array>
#include <cmath>

#include "tools/art/synth.h"
#include "tools/art/wav.h"

namespace art {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
// 72 beats a minute makes a bar exactly 147000 frames: the loop has no
// fraction of a frame to lose.
constexpr std::size_t kFramesPerBeat = std::size_t(kRate) * 60 / 72;
constexpr std::size_t kFrames = kFramesPerBeat * kBeatsPerBar * kBars;

struct Chord {
  int bass;
  std::array<int, 3> tones;
};

// C, Am, F, G, C, Em, F, G, voiced close so the pad barely moves.
constexpr std::array<Chord, kBars> kChords = {{
    {36, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {36, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
}};

struct Bell {
  int bar;
  double beat;
  int midi;
};
// A small tune over the second half, answering the first.
constexpr Bell kTune[] = {
    {0, 0, 76}, {1, 0, 76}, {1, 2, 79}, {2, 0, 77}, {2, 2.5, 76}, {3, 0, 74},
    {4, 0, 79}, {5, 0, 83}, {5, 2, 79}, {6, 0, 81}, {6, 2.5, 77}, {7, 0, 79}, {7, 2, 74},
};

class Loop {
 public:
  Loop() : buf_(kFrames * 2, 0.0f) {}

  // Adds a mono voice panned by `pan` (0 left .. 1 right), starting at
  // `start` frames, lasting `seconds`, wrapping at the loop's end.
  template <typename Voice>
  void add(std::size_t start, double seconds, double pan, Voice voice) {
    const auto n = std::size_t(seconds * kRate);
    const double gl = std::cos(pan * M_PI / 2), gr = std::sin(pan * M_PI / 2);
    for (std::size_t k = 0; k < n; ++k) {
      const double v = voice(double(k) / kRate);
      const std::size_t at = ((start + k) % kFrames) * 2;
      buf_[at] += float(v * gl);
      buf_[at + 1] += float(v * gr);
    }
  }

  std::vector<float>& samples() { return buf_; }

 private:
  std::vector<float> buf_;
};

std::size_t at(int bar, double beat) {
  return std::size_t(bar) * kBeatsPerBar * kFramesPerBeat + std::size_t(beat * double(kFramesPerBeat));
}

void addPad(Loop& loop) {
  const double bar = double(kFramesPerBeat * kBeatsPerBar) / kRate;
  for (int b = 0; b < kBars; ++b) {
    for (int tone : kChords[std::size_t(b)].tones) {
      const double f = noteHz(tone - 12);  // under the arpeggio, warm
      for (double detune : {0.9985, 1.0015}) {
        loop.add(at(b, 0), bar + 2.0, detune < 1 ? 0.35 : 0.65, [=](double t) {
          const double swell = t < 0.7 ? 0.5 - 0.5 * std::cos(M_PI * t / 0.7) : 1.0;
          const double fade = t < bar ? 1.0 : std::exp(-(t - bar) / 0.45);
          return 0.055 * swell * fade * std::sin(kTwoPi * f * detune * t);
        });
      }
    }
  }
}

void addArpeggio(Loop& loop) {
  // Up and down the chord over two octaves, one note every eighth.
  static constexpr int kPattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int b = 0; b < kBars; ++b) {
    const Chord& c = kChords[std::size_t(b)];
    const int ladder[] = {c.tones[0], c.tones[1], c.tones[2], c.tones[0] + 12, c.tones[1] + 12};
    for (int step = 0; step < 8; ++step) {
      const double f = noteHz(ladder[kPattern[step]]);
      const double pan = step % 2 ? 0.62 : 0.38;
      loop.add(at(b, step * 0.5), 2.4, pan, [=](double t) {
        const double env = pluck(t, 0.006, 0.42);
        return 0.12 * env *
               (std::sin(kTwoPi * f * t) + 0.18 * std::sin(2 * kTwoPi * f * t) * env +
                0.05 * std::sin(3 * kTwoPi * f * t) * env);
      });
    }
  }
}

void addBass(Loop& loop) {
  for (int b = 0; b < kBars; ++b) {
    const double f = noteHz(kChords[std::size_t(b)].bass);
    for (double beat : {0.0, 2.0}) {
      loop.add(at(b, beat), 3.0, 0.5, [=](double t) {
        return 0.22 * pluck(t, 0.02, 0.9) * (std::sin(kTwoPi * f * t) + 0.1 * std::sin(2 * kTwoPi * f * t));
      });
    }
  }
}

void addTune(Loop& loop) {
  for (const Bell& n : kTune) {
    const double f = noteHz(n.midi);
    loop.add(at(n.bar, n.beat), 3.5, 0.55, [=](double t) {
      return 0.11 * (std::sin(kTwoPi * f * t) * pluck(t, 0.004, 0.8) +
                     0.25 * std::sin(kTwoPi * f * 2.0 * t) * pluck(t, 0.004, 0.3));
    });
  }
}

// A plain Schroeder reverb run twice round the loop; only the second lap is
// kept, so the tails of the last bars are already in the first ones.
class Reverb {
 public:
  explicit Reverb(int side) {
    static constexpr int kComb[] = {1557, 1617, 1491, 1422};
    static constexpr int kAll[] = {225, 556};
    for (int i = 0; i < 4; ++i) combs_[std::size_t(i)].resize(std::size_t(kComb[i] + side * 23));
    for (int i = 0; i < 2; ++i) alls_[std::size_t(i)].resize(std::size_t(kAll[i] + side * 11));
  }

  float run(float x) {
    float out = 0;
    for (std::size_t i = 0; i < combs_.size(); ++i) {
      auto& line = combs_[i];
      float& cell = line[pos_[i] % line.size()];
      lows_[i] = cell * 0.7f + lows_[i] * 0.3f;  // darker with every pass
      out += cell;
      cell = x + lows_[i] * 0.8f;
      ++pos_[i];
    }
    out *= 0.25f;
    for (std::size_t i = 0; i < alls_.size(); ++i) {
      auto& line = alls_[i];
      float& cell = line[apos_[i] % line.size()];
      const float y = cell - out * 0.5f;
      cell = out + cell * 0.5f;
      out = y;
      ++apos_[i];
    }
    return out;
  }

 private:
  std::array<std::vector<float>, 4> combs_;
  std::array<std::vector<float>, 2> alls_;
  std::array<float, 4> lows_{};
  std::array<std::size_t, 4> pos_{};
  std::array<std::size_t, 2> apos_{};
};

void addReverb(std::vector<float>& s) {
  std::vector<float> wet(s.size(), 0.0f);
  for (int side = 0; side < 2; ++side) {
    Reverb r(side);
    for (int lap = 0; lap < 2; ++lap)
      for (std::size_t i = 0; i < kFrames; ++i) {
        const float y = r.run(s[i * 2 + std::size_t(side)]);
        if (lap == 1) wet[i * 2 + std::size_t(side)] = y;
      }
  }
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * s[i] + 0.45f * wet[i];
}

// A gentle one-pole low-pass, also run round the loop twice.
void soften(std::vector<float>& s) {
  const float a = float(1 - std::exp(-kTwoPi * 5000.0 / kRate));
  for (std::size_t c = 0; c < 2; ++c) {
    float y = 0;
    for (int lap = 0; lap < 2; ++lap)
      for (std::size_t i = 0; i < kFrames; ++i) {
        y += a * (s[i * 2 + c] - y);
        if (lap == 1) s[i * 2 + c] = y;
      }
  }
}

}  // namespace

std::size_t musicFrames() { return kFrames; }

std::vector<float> backgroundMusic() {
  Loop loop;
  addPad(loop);
  addArpeggio(loop);
  addBass(loop);
  addTune(loop);
  std::vector<float>& s = loop.samples();
  addReverb(s);
  soften(s);
  normalisePeak(s, -14.0);
  return std::move(s);
}

}  // namespace art
