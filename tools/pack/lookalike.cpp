/*
 * Finds faces that a player would take for the same picture and words a warning for each such
 * pair. Two finished faces are compared pixel by pixel; other pairs by their glances, small images
 * holding two views side by side. Both ways count a pixel as different by the same test,
 * differsClearly.
 */
#include "tools/pack/lookalike.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "tools/art/card.h"
#include "tools/pack/card.h"
#include "tools/pack/convert.h"

namespace pack {

namespace {

constexpr int kClearly = 48;  // in any of red, green, blue

// One channel is enough, and the limit itself does not count: 100 against 148 is no clear
// difference, 100 against 149 is.
bool differsClearly(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kClearly || std::abs(qGreen(a) - qGreen(b)) > kClearly ||
         std::abs(qBlue(a) - qBlue(b)) > kClearly;
}

bool noPixelDiffersClearly(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return false;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (differsClearly(p[col], q[col])) return false;
  }
  return true;
}

}  // namespace

QImage glanceAt(const QImage& picture) {
  const QSize window = art::cardWindow(kFaceSize).toAlignedRect().size(), blurred = window / 3;
  QImage flat(picture.size(), QImage::Format_RGB32);
  if (flat.isNull()) return {};
  flat.fill(Qt::white);
  // The temporary painter ends with this statement, so `flat` is complete before it is read below.
  QPainter(&flat).drawImage(0, 0, picture);
  // A picture too thin for the window's shape is all cut, or all stretched.
  QImage cut = cutToShape(flat, window);
  // A null cut can mean lack of memory as well; only an empty shapeCut shows that the picture is
  // too thin.
  if (cut.isNull() && shapeCut(flat.size(), window).isEmpty()) cut = flat;
  const QImage stretched = flat.scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (cut.isNull() || stretched.isNull()) return {};
  QImage both(blurred.width() * 2, blurred.height(), QImage::Format_RGB32);
  if (both.isNull()) return {};
  QPainter p(&both);
  p.drawImage(0, 0, cut.scaled(blurred, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  p.drawImage(blurred.width(), 0, stretched.scaled(blurred, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return both;
}

double glanceDifference(const QImage& a, const QImage& b) {
  // Reported as wholly different, so a glance that could not be made causes no warning.
  if (a.size() != b.size() || a.isNull()) return 1;
  const int half = a.width() / 2;
  int differ[2] = {0, 0};
  for (int row = 0; row < a.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(row));
    // `col / half` is 0 in the left view and 1 in the right; stopping at 2 * half keeps the index
    // in range for an odd width.
    for (int col = 0; col < 2 * half; ++col) differ[col / half] += differsClearly(p[col], q[col]);
  }
  // With 600 pixels in each view, 18 differing in one and 200 in the other give 0.03, under
  // kSamePicture.
  return std::min(differ[0], differ[1]) / double(half * a.height());
}

bool lookAlike(const Face& a, const Face& b) {
  if (a.finished && b.finished) return noPixelDiffersClearly(a.tile, b.tile);
  return glanceDifference(a.glance, b.glance) < kSamePicture;
}

QStringList lookalikeWarnings(const std::vector<Face>& faces) {
  QStringList warnings;
  // Starting at i + 1 tells of each pair once; three copies of a picture give three warnings.
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      if (lookAlike(faces[i], faces[j]))
        warnings << QString::fromUtf8("«%1» и «%2» выглядят одинаково: на доске будут четыре "
                                      "одинаковые плитки, а парой засчитываются только плитки "
                                      "одной картинки")
                        .arg(faces[i].file, faces[j].file);
  return warnings;
}

}  // namespace pack
