#pragma once
// JPEG encoding with full-resolution colour (4:4:4): tile faces are small
// and full of sharp colour edges that halved chroma would smear.
#include <QByteArray>
#include <QImage>

namespace pack {

// Throws pack::Error when libjpeg fails.
QByteArray encodeJpeg(const QImage& image, int quality);

}  // namespace pack
