/*
 * Scores text contrast and counts colours pixel by pixel; contrast rests on luminance, and that on
 * linear. Areas are walked by inclusive edges and never clipped, so the caller keeps each one
 * inside the image.
 */
#include "unit/tools/support/colour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools_test {

namespace {

double linear(int v) {
  const double s = v / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

}  // namespace

double luminance(QRgb c) {
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  // The lighter goes on top, so the order of arguments doesn't matter: black and white give 1.05 /
  // 0.05 = 21, equal colours 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double worstContrast(const QImage& img, QRect area, QColor text) {
  // An empty area leaves this infinity, which passes a minimum check.
  double worst = std::numeric_limits<double>::infinity();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      worst = std::min(worst, contrast(img.pixel(x, y), text.rgb()));
  return worst;
}

QRgb keyOf(const QImage& img) { return img.pixel(5, img.height() - 5) & RGB_MASK; }

int countColour(const QImage& img, QRect area, QRgb c) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((img.pixel(x, y) & RGB_MASK) == (c & RGB_MASK)) ++n;
  return n;
}

}  // namespace tools_test
