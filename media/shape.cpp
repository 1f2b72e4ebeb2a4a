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

// The runs of non-key pixels in one row, left to right.
void rowRuns(const QRgb* row, int width, QRgb key, QList<Run>& runs) {
  runs.clear();
  int x = 0;
  while (x < width) {
    while (x < width && (row[x] & kRgbMask) == key) ++x;
    const int left = x;
    while (x < width && (row[x] & kRgbMask) != key) ++x;
    if (x > left) runs.append(Run{left, x - left});
  }
}

// Only the 32-bit layouts can be read as QRgb; premultiplied pixels would
// change their RGB with alpha, so those are converted back first.
QImage readable(const QImage& picture) {
  const bool direct =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
  return direct ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QRegion shaperegion(const QImage& picture, const std::string& name) {
  const int w = picture.width();
  const int h = picture.height();
  if (w <= 0 || h <= 0) return QRegion();
  if (w < 6 || h < 5) return QRegion(0, 0, w, h);
  return regionWithout(picture, picture.pixel(5, h - 5), name);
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
    rowRuns(reinterpret_cast<const QRgb*>(image.constScanLine(y)), w, key, runs);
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
