#include "tools/pack/card.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "tools/art/card.h"
#include "tools/pack/convert.h"

namespace pack {

QImage cutToShape(const QImage& img, QSize size) {
  const QImage scaled = img.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                     size.width(), size.height());
}

QImage layFace(const QImage& picture, QSize target, FaceFit fit) {
  if (fit == FaceFit::Crop) return cutToShape(picture, target);
  const double sx = double(target.width()) / kFaceSize.width(),
               sy = double(target.height()) / kFaceSize.height();
  QImage face(target, QImage::Format_RGB32);
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(sx, sy);
  const art::CardColours cream = art::creamCard();
  art::paintCard(p, cream, kFaceSize, false);

  // The window in the face's own pixels, whole ones, so the picture is not blurred again.
  const QRectF window = art::cardWindow(kFaceSize);
  const QRect device =
      QRectF(window.left() * sx, window.top() * sy, window.width() * sx, window.height() * sy)
          .toAlignedRect();
  const double shapes = (double(picture.width()) / picture.height()) /
                        (double(device.width()) / device.height());
  QRect at = device;
  QImage shown;
  if (std::max(shapes, 1 / shapes) <= kFillsWithin) {
    shown = cutToShape(picture, device.size());
  } else {
    shown = picture.scaled(device.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    at = QRect(device.left() + (device.width() - shown.width()) / 2,
               device.top() + (device.height() - shown.height()) / 2, shown.width(), shown.height());
  }
  p.save();
  QPainterPath round;
  round.addRoundedRect(window, art::kCardWindowRadius, art::kCardWindowRadius);
  p.setClipPath(round);
  p.resetTransform();
  p.drawImage(at.topLeft(), shown);
  p.restore();
  art::paintCardLine(p, cream, kFaceSize);
  return face;
}

}  // namespace pack
