#include "ui/pixels.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace ui {

void drawPixelForPixel(QPainter& painter, const QImage& picture, const QRect& part) {
  if (picture.isNull()) return;
  const qreal ratio = picture.devicePixelRatio();
  const auto at = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
  const QRect pixels = QRect(QPoint(at(part.left()), at(part.top())), QSize(at(part.width()), at(part.height())))
                           .intersected(picture.rect());
  if (pixels.isEmpty()) return;
  // The window's own scale undone, Qt copies the pixels as they are. Qt
  // splits a conversion of more rows than a band over its threads.
  constexpr int kBand = 64;
  const QTransform was = painter.worldTransform();
  painter.scale(1 / ratio, 1 / ratio);
  const int rows = picture.format() == QImage::Format_RGB888 ? kBand : pixels.height();
  for (int y = pixels.top(); y <= pixels.bottom(); y += rows) {
    const int n = std::min(rows, pixels.bottom() + 1 - y);
    QImage band(picture.constScanLine(y), picture.width(), n, picture.bytesPerLine(), picture.format());
    band.setColorTable(picture.colorTable());
    painter.drawImage(QPoint(pixels.left(), y), band, QRect(pixels.left(), 0, pixels.width(), n));
  }
  painter.setWorldTransform(was);
}

}  // namespace ui
