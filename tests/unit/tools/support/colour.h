#pragma once
// Colour arithmetic for the readability checks.
#include <QColor>
#include <QImage>
#include <QRect>

namespace tools_test {

// Relative luminance and contrast ratio, as accessibility guides define them.
double luminance(QRgb c);
double contrast(QRgb a, QRgb b);

// The lowest contrast of `text` against any pixel of `area` in `img`.
double worstContrast(const QImage& img, QRect area, QColor text);

// The key colour of a shaped window's picture: the pixel at (5, h - 5).
QRgb keyOf(const QImage& img);

// How many pixels of `area` have exactly the colour `c`.
int countColour(const QImage& img, QRect area, QRgb c);

}  // namespace tools_test
