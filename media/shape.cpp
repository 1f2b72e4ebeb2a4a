#include "media/shape.h"

#include <QList>
#include <QRect>
#include <algorithm>

#include "media/error.h"

namespace media {

namespace {

constexpr QRgb kRgbMask = 0x00ffffff;

struct Run {
  int left;
  int width;
  bool operator==(const Run&) const = default;
};

// The runs of non-key pixels in one row, left to right; `isKey(x)` tells a
// key pixel.
template <typename IsKey>
void rowRuns(int width, const IsKey& isKey, QList<Run>& runs) {
  runs.clear();
  int x = 0;
  while (x < width) {
    while (x < width && isKey(x)) ++x;
    const int left = x;
    while (x < width && !isKey(x)) ++x;
    if (x > left) runs.append(Run{left, x - left});
  }
}

// Only the 32-bit layouts can be read as QRgb, and the 24-bit one as bytes,
// as the large pictures at twice the size are kept; premultiplied pixels
// would change their RGB with alpha, so those are converted back first.
QImage readable(const QImage& picture) {
  switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGB888: return picture;
    default: return picture.convertToFormat(QImage::Format_ARGB32);
  }
}

void runsOf(const QImage& image, int y, QRgb key, QList<Run>& runs) {
  if (image.format() == QImage::Format_RGB888) {
    const uchar* row = image.constScanLine(y);
    const uchar r = static_cast<uchar>(qRed(key)), g = static_cast<uchar>(qGreen(key)),
                b = static_cast<uchar>(qBlue(key));
    rowRuns(image.width(), [&](int x) { return row[3 * x] == r && row[3 * x + 1] == g && row[3 * x + 2] == b; },
            runs);
    return;
  }
  const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  rowRuns(image.width(), [&](int x) { return (row[x] & kRgbMask) == key; }, runs);
}

// Where a cut picture keeps the colours of the picture it was cut from.
const QString kKeyText = QStringLiteral("timpa-key-colour");
const QString kBackdropText = QStringLiteral("timpa-backdrop-colour");

QColor kept(const QImage& picture, const QString& text, int x, int fromBottom) {
  const QColor colour = QColor::fromString(picture.text(text));
  if (colour.isValid()) return colour;
  return picture.valid(x, picture.height() - fromBottom) ? picture.pixelColor(x, picture.height() - fromBottom)
                                                         : QColor();
}

}  // namespace

QRgb keyColour(const QImage& picture) { return kept(picture, kKeyText, 5, 5).rgb(); }

QColor backdropColour(const QImage& picture) { return kept(picture, kBackdropText, 2, 2); }

void keepColours(const QImage& whole, QImage& cut) {
  const QColor key = kept(whole, kKeyText, 5, 5), backdrop = kept(whole, kBackdropText, 2, 2);
  if (key.isValid()) cut.setText(kKeyText, key.name());
  if (backdrop.isValid()) cut.setText(kBackdropText, backdrop.name());
}

QRegion keyColourOutline(const QImage& picture, const std::string& name) {
  const int w = picture.width();
  const int h = picture.height();
  if (w <= 0 || h <= 0) return QRegion();
  if (w < 6 || h < 5) return QRegion(0, 0, w, h);
  return regionWithout(picture, keyColour(picture), name);
}

QRegion regionWithout(const QImage& picture, QRgb colour, const std::string& name) {
  const int w = picture.width();
  const int h = picture.height();
  if (w <= 0 || h <= 0) return QRegion();
  const QImage image = readable(picture);
  const QRgb key = colour & kRgbMask;

  // Rows with the same runs as the row above grow the band above instead of
  // starting one: a window outline is mostly tall straight stretches, and
  // QRegion wants bands, not a subtraction per pixel.
  QList<QRect> rects;
  QList<Run> band, runs;
  qsizetype bandStart = 0;
  for (int y = 0; y < h; ++y) {
    runsOf(image, y, key, runs);
    if (y > 0 && runs == band) {
      for (qsizetype i = bandStart; i < rects.size(); ++i) rects[i].setBottom(y);
      continue;
    }
    band.swap(runs);
    bandStart = rects.size();
    if (rects.size() + band.size() > kMaxOutlineRects)
      throw Error("Рисунок " + name + " слишком сложен для очертания окна");
    for (const Run& r : band) rects.append(QRect(r.left, y, r.width, 1));
  }
  // A picture all of the one colour would cut the window away entirely and
  // leave the player nothing to see or close; it keeps its whole rectangle.
  if (rects.isEmpty()) return QRegion(0, 0, w, h);
  QRegion region;
  region.setRects(rects.constData(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace media
