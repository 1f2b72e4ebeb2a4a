#pragma once
// The few building blocks the game's sounds are made of.
#include <cmath>
#include <cstddef>
#include <vector>

namespace art {

inline constexpr double kTwoPi = 6.283185307179586;

inline double noteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Attack-then-exponential-decay envelope at time t (seconds).
double pluck(double t, double attack, double decay);

// Raised-cosine fades at both ends, so no sound starts or stops with a click.
void fadeEnds(std::vector<float>& s, int channels, double fadeIn, double fadeOut);

// Scales so the loudest sample is `dbfs` below full scale.
void normalisePeak(std::vector<float>& s, double dbfs);

// Two-pole resonant band-pass (RBJ), for shaping noise.
class BandPass {
 public:
  BandPass(double hz, double q) { tune(hz, q); }
  void tune(double hz, double q);
  double run(double x);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace art
