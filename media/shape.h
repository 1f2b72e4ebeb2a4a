#pragma once
// A window's outline from its background picture: every pixel of the key
// colour (the pixel at (5, h - 5), exact RGB, alpha ignored) is cut out of
// the picture's rectangle. An empty picture gives an empty region; one too
// small to have that pixel (narrower than 6 or lower than 5) has no key
// colour and keeps its whole rectangle, and so does a picture of nothing
// but the key colour: a window is never cut away whole.
#include <QImage>
#include <QRegion>

namespace media {

QRegion shaperegion(const QImage& picture);

// The picture's rectangle without every pixel of exactly `colour` (RGB);
// the whole rectangle when that would leave nothing.
QRegion regionWithout(const QImage& picture, QRgb colour);

}  // namespace media
