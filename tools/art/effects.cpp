#include "tools/art/effects.h"

#include <cmath>

#include "tools/art/rng.h"
#include "tools/art/synth.h"
#include "tools/art/wav.h"

namespace art {

namespace {

constexpr double kPeakDb = -6.0;

std::vector<float> silence(double seconds) {
  return std::vector<float>(std::size_t(seconds * kRate), 0.0f);
}

}  // namespace

std::vector<float> flipSound() {
  // A swish of noise swept downwards (the card cutting the air) over a
  // faint low tap (the card landing).
  auto s = silence(0.12);
  Rng rng(0xF11Bu);
  BandPass swish(3200, 1.4);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    swish.tune(3200 - 2200 * std::min(1.0, t / 0.08), 1.4);
    const double air = swish.run(rng.signedUnit()) * pluck(t, 0.006, 0.028);
    const double tap = std::sin(kTwoPi * 190 * t) * pluck(t - 0.045, 0.002, 0.014) * 0.5;
    s[i] = float(air + tap);
  }
  normalisePeak(s, kPeakDb);
  fadeEnds(s, 1, 0.002, 0.015);
  return s;
}

std::vector<float> chimeSound() {
  // A small bell: fundamental, octave and an inharmonic "clang" partial,
  // the higher ones dying sooner, as metal does.
  struct Partial {
    double ratio, gain, decay;
  };
  static constexpr Partial kPartials[] = {{1.0, 1.0, 0.22}, {2.0, 0.45, 0.12}, {2.76, 0.28, 0.07}};
  const double f0 = noteHz(88);  // E6
  auto s = silence(0.5);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    for (const Partial& p : kPartials)
      v += p.gain * std::sin(kTwoPi * f0 * p.ratio * t) * pluck(t, 0.003, p.decay);
    // A second, higher strike a moment later makes it sparkle.
    const double t2 = t - 0.07;
    v += 0.55 * std::sin(kTwoPi * noteHz(95) * t2) * pluck(t2, 0.003, 0.16);
    s[i] = float(v);
  }
  normalisePeak(s, kPeakDb);
  fadeEnds(s, 1, 0.002, 0.04);
  return s;
}

std::vector<float> fanfareSound() {
  // Three quick rising notes and a held top note with a chord below it,
  // in a soft brass-like tone (a few harmonics, falling gently).
  struct Note {
    int midi;
    double start, length, gain;
  };
  static constexpr Note kNotes[] = {
      {72, 0.00, 0.14, 0.8}, {76, 0.13, 0.14, 0.8}, {79, 0.26, 0.14, 0.85},
      {84, 0.39, 0.78, 1.0}, {72, 0.39, 0.78, 0.35}, {76, 0.39, 0.78, 0.35}, {79, 0.39, 0.78, 0.35},
  };
  auto s = silence(1.2);
  for (const Note& n : kNotes) {
    const double f = noteHz(n.midi);
    const auto first = std::size_t(n.start * kRate);
    const auto count = std::size_t((n.length + 0.12) * kRate);
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
      const double t = double(k) / kRate;
      const double release = t < n.length ? 1.0 : std::exp(-(t - n.length) / 0.03);
      const double swell = pluck(t, 0.012, 0.9) * release;
      const double vib = t > 0.2 ? 0.003 * std::sin(kTwoPi * 5.5 * t) : 0.0;
      double v = 0;
      for (int h = 1; h <= 5; ++h) v += std::sin(kTwoPi * f * h * t * (1 + vib)) / (h * h * 0.8 + 0.2);
      s[first + k] += float(n.gain * swell * v);
    }
  }
  normalisePeak(s, kPeakDb);
  fadeEnds(s, 1, 0.003, 0.08);
  return s;
}

}  // namespace art
