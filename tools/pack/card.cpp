/*
 * Fits a picture to a face, either cropped edge to edge or set in the window of a painted card.
 * Sizes are checked first, by laysOn and shapeCut, so that hopeless shapes are turned away before
 * any pixels are scaled. The card is painted in kFaceSize units under a scaled painter, while the
 * picture is placed in device pixels; windowAt links the two.
 */
#include "tools/pack/card.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "tools/art/card.h"
#include "tools/pack/convert.h"

namespace pack {

namespace {

// The card's window at `target`, in whole device pixels, so the picture
// is not blurred again.
QRect windowAt(QSize target) {
  const double sx = double(target.width()) / kFaceSize.width(), sy = double(target.height()) / kFaceSize.height();
  const QRectF window = art::cardWindow(kFaceSize);
  // Rounds outwards, so the picture covers window edges that fall inside a pixel.
  return QRectF(window.left() * sx, window.top() * sy, window.width() * sx, window.height() * sy).toAlignedRect();
}

// The ratio is tested both ways, for wider and for taller pictures. A 300×200 picture against a
// square window gives 1.5, over the limit, and is shown whole. Heights are divisors, so the
// picture must not be empty.
bool fillsWindow(QSize picture, QSize window) {
  const double shapes = (double(picture.width()) / picture.height()) / (double(window.width()) / window.height());
  return std::max(shapes, 1 / shapes) <= kFillsWithin;
}

}  // namespace

QRect shapeCut(QSize picture, QSize size) {
  if (picture.isEmpty() || size.isEmpty()) return {};
  // Cross-multiplied in 64 bits, which compares the shapes without rounding or int overflow.
  const bool wider = qint64(picture.width()) * size.height() >= qint64(size.width()) * picture.height();
  // The side cut short, in the picture's pixels.
  const double cut = wider ? double(picture.height()) * size.width() / size.height()
                           : double(picture.width()) * size.height() / size.width();
  // A 400×300 picture for a 100×100 target keeps 300 columns from x = 50. One of 1×1000 for 100×50
  // would keep half a row, so it gives nothing.
  if (cut < 1) return {};
  const int whole = std::clamp(int(std::lround(cut)), 1, wider ? picture.width() : picture.height());
  return wider ? QRect((picture.width() - whole) / 2, 0, whole, picture.height())
               : QRect(0, (picture.height() - whole) / 2, picture.width(), whole);
}

QImage cutToShape(const QImage& img, QSize size) {
  const QRect cut = shapeCut(img.size(), size);
  if (cut.isEmpty()) return {};
  const QImage part = img.copy(cut);
  if (part.isNull()) return {};
  return part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool laysOn(QSize picture, QSize target, FaceFit fit) {
  if (fit == FaceFit::Crop) return !shapeCut(picture, target).isEmpty();
  const QSize window = windowAt(target).size();
  if (picture.isEmpty()) return false;
  if (fillsWindow(picture, window)) return !shapeCut(picture, window).isEmpty();
  // Scaling whole can also lose a side: 1×1000 in a 100×100 window comes out 0 wide.
  return !picture.scaled(window, Qt::KeepAspectRatio).isEmpty();
}

QImage layFace(const QImage& picture, QSize target, FaceFit fit) {
  if (!laysOn(picture.size(), target, fit)) return {};
  if (fit == FaceFit::Crop) return cutToShape(picture, target);
  const double sx = double(target.width()) / kFaceSize.width(),
               sy = double(target.height()) / kFaceSize.height();
  QImage face(target, QImage::Format_RGB32);
  if (face.isNull()) return {};
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(sx, sy);
  const art::CardColours cream = art::creamCard();
  art::paintCard(p, cream, kFaceSize, false);

  const QRectF window = art::cardWindow(kFaceSize);
  const QRect device = windowAt(target);
  QRect at = device;
  QImage shown;
  if (fillsWindow(picture.size(), device.size())) {
    shown = cutToShape(picture, device.size());
  } else {
    shown = picture.scaled(device.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the picture, leaving the card visible on the two sides it does not reach.
    at = QRect(device.left() + (device.width() - shown.width()) / 2,
               device.top() + (device.height() - shown.height()) / 2, shown.width(), shown.height());
  }
  if (shown.isNull()) return {};
  p.save();
  QPainterPath round;
  round.addRoundedRect(window, art::kCardWindowRadius, art::kCardWindowRadius);
  // The clip is set while the painter is still scaled, and keeps its place on the device after the
  // reset. The picture then lands pixel for pixel, without a second scaling, yet with rounded
  // corners.
  p.setClipPath(round);
  p.resetTransform();
  p.drawImage(at.topLeft(), shown);
  // Brings back the scale and drops the clip, both needed for the line, which is drawn last to lie
  // over the picture's edge.
  p.restore();
  art::paintCardLine(p, cream, kFaceSize);
  return face;
}

}  // namespace pack
