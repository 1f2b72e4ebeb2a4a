#pragma once
// A window's outline from its background picture: every pixel of the key
// colour (the pixel at (5, h - 5), exact RGB) is cut out of the picture's
// rectangle. An empty picture gives an empty region.
#include <QImage>
#include <QRegion>

namespace media {

QRegion shaperegion(const QImage& picture);

}  // namespace media
