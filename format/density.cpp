#include "format/density.h"

#include <cmath>

namespace format {

Density densityFor(double ratio) {
  // No screen has a ratio outside these (and NaN is none): such a ratio is 1.
  if (!(ratio >= 0.5 && ratio <= 4.0)) ratio = 1.0;
  for (const Density d : kDensities)
    if (d.scale >= ratio) return d;
  return kDensities.back();
}

bool drawnAtOwnSize(double ratio, Density density) { return std::abs(ratio - density.scale) < 1e-6; }

}  // namespace format
