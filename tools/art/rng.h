#pragma once
// A small fixed-seed generator (xorshift32): the art and the sounds must
// come out byte for byte the same on every build.
#include <cstdint>

namespace art {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
  // Uniform in [-1, 1).
  double signedUnit() { return next() / 2147483648.0 - 1.0; }

 private:
  std::uint32_t s_;
};

}  // namespace art
