/*
 * Shapes sounds held as interleaved float samples, with fades and level applied in place. Only
 * BandPass keeps state between calls, so samples must go through it in time order, with one filter
 * per channel.
 */
#include "tools/art/synth.h"

#include <algorithm>
#include <cmath>

#include "tools/art/wav.h"

namespace art {

double pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
  return std::exp(-(t - attack) / decay);
}

void fadeEnds(std::vector<float>& s, int channels, double fadeIn, double fadeOut) {
  const std::size_t frames = s.size() / std::size_t(channels);
  const auto inN = std::size_t(fadeIn * kRate), outN = std::size_t(fadeOut * kRate);
  for (std::size_t i = 0; i < frames; ++i) {
    double g = 1;
    if (i < inN) g *= 0.5 - 0.5 * std::cos(M_PI * double(i) / double(inN));
    const std::size_t left = frames - 1 - i;
    // Where the fades overlap in a short sound, both gains multiply. A zero-length fade never
    // enters its branch, so nothing divides by zero.
    if (left < outN) g *= 0.5 - 0.5 * std::cos(M_PI * double(left) / double(outN));
    for (int c = 0; c < channels; ++c) s[i * std::size_t(channels) + std::size_t(c)] *= float(g);
  }
}

void normalisePeak(std::vector<float>& s, double dbfs) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  // Silence has no peak to divide by and stays as it is.
  if (peak <= 0) return;
  const auto gain = float(std::pow(10.0, dbfs / 20.0) / peak);
  for (float& v : s) v *= gain;
}

// Leaves the past samples alone, so the filter can be retuned in mid-sound.
void BandPass::tune(double hz, double q) {
  const double w = kTwoPi * hz / kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

double BandPass::run(double x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

}  // namespace art
