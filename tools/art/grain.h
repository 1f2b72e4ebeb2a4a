#pragma once
// A little seeded noise, so large gradients look like cloth and not like
// plastic, and come out the same on every build.
#include <QImage>
#include <QRect>

namespace art {

// Adds ±`amount` to the brightness of every pixel in `area`.
void addGrain(QImage& img, QRect area, int amount, unsigned seed);

}  // namespace art
