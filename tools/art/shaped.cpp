/*
 * Prepares and checks window backgrounds that are cut out by colour. A picture starts as a
 * keyCanvas, is painted on, and is then passed through sealOutline, which needs the same outline
 * in the same window units. requireKeyAt tests a single pixel of the result.
 */
#include "tools/art/shaped.h"

#include <QPainter>
#include <stdexcept>
#include <string>

#include "tools/art/theme.h"

namespace art {

QImage keyCanvas(QSize size, int scale) {
  QImage img(size * scale, QImage::Format_RGB32);
  img.setDevicePixelRatio(scale);
  img.fill(kKey);
  return img;
}

void sealOutline(QImage& img, const QPainterPath& outline) {
  QImage mask(img.size(), QImage::Format_Grayscale8);
  // With the same ratio as the picture, the outline covers the same pixels in both.
  mask.setDevicePixelRatio(img.devicePixelRatio());
  mask.fill(0);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);
  }
  const QRgb key = kKey.rgb() & RGB_MASK;
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* inside = mask.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      // Compared without alpha; only pixels inside the outline are nudged.
      const QRgb c = line[x] & RGB_MASK;
      if (!inside[x])
        line[x] = kKey.rgb();
      else if (c == key)
        line[x] = qRgb(254, 0, 254);
      else if (c == 0)
        line[x] = qRgb(1, 1, 1);
    }
  }
}

void requireKeyAt(const QImage& img, QPoint at, const char* what) {
  // The position counts real pixels, not window units, and one outside the picture throws too.
  if (!img.valid(at) || (img.pixel(at) & RGB_MASK) != (kKey.rgb() & RGB_MASK))
    throw std::runtime_error(std::string(what) + ": the pixel at (" + std::to_string(at.x()) +
                             ", " + std::to_string(at.y()) + ") is not the key colour");
}

}  // namespace art
