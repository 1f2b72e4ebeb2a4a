/*
 * Shifts the three channels of a pixel by one shared random step, so brightness changes but hue
 * hardly does.
 */
#include "tools/art/grain.h"

#include <algorithm>

#include "tools/art/rng.h"

namespace art {

void addGrain(QImage& img, QRect area, int amount, unsigned seed) {
  Rng rng(seed);
  area &= img.rect();
  const auto clampByte = [](int v) { return std::clamp(v, 1, 254); };
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      // An amount of 3 draws 0 to 6, giving steps from -3 to 3.
      const int d = static_cast<int>(rng.below(unsigned(2 * amount + 1))) - amount;
      const QRgb c = line[x];
      line[x] = qRgb(clampByte(qRed(c) + d), clampByte(qGreen(c) + d), clampByte(qBlue(c) + d));
    }
  }
}

}  // namespace art
