#include "format/density.h"

#include <cmath>

namespace format {

Density densityFor(double ratio) {
  for (const Density d : kDensities)
    if (d.scale >= ratio) return d;
  return kDensities.back();
}

bool drawnAtOwnSize(double ratio, Density density) { return std::abs(ratio - density.scale) < 1e-6; }

}  // namespace format
