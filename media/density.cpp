#include "media/density.h"

#include <cmath>
#include <functional>

#include "media/pack_archive.h"
#include "media/shape.h"

namespace media {

namespace {

using EntryOf = std::function<format::Entry(format::Density)>;

Picture tilePicture(const Pack& pack, const EntryOf& entry, format::Density density) {
  if (density != format::kStandard) {
    const format::Entry dense = entry(density);
    if (auto bytes = pack.entry(dense.type, dense.name)) return Picture(std::move(*bytes), dense.name, density);
  }
  const format::Entry plain = entry(format::kStandard);
  if (auto bytes = pack.entry(plain.type, plain.name))
    return Picture(std::move(*bytes), plain.name, format::kStandard);
  throw pack.missing(plain.name);
}

}  // namespace

Picture facePicture(const Pack& pack, int pair, format::Density density) {
  return tilePicture(pack, [pair](format::Density d) { return format::faceEntry(pair, d); }, density);
}

Picture backPicture(const Pack& pack, format::Density density) {
  return tilePicture(pack, format::backEntry, density);
}

Background loadBackground(const Pack& pack, format::Window window, format::Density density) {
  if (density != format::kStandard) {
    QImage dense = loadBitmap(pack, format::backgroundEntry(window, density).name, QImage::Format_RGB888);
    if (!dense.isNull()) {
      dense.setDevicePixelRatio(density.scale);
      QImage atWindow = atWindowPixels(dense);
      return {std::move(dense), std::move(atWindow)};
    }
  }
  QImage plain = requireBitmap(pack, format::backgroundEntry(window, format::kStandard).name);
  return {plain, plain};
}

BackgroundOutline outlineOf(const Background& background, const std::string& name,
                            std::optional<QRgb> seeThrough) {
  const auto of = [&](const QImage& picture) {
    QRegion region = shaperegion(picture, name);
    if (seeThrough) region &= regionWithout(picture, *seeThrough, name);
    return region;
  };
  BackgroundOutline outline;
  outline.window = of(background.window);
  outline.ratio = background.drawn.devicePixelRatio();
  outline.fine = outline.ratio == 1.0 ? outline.window : of(background.drawn);
  return outline;
}

QImage atWindowPixels(const QImage& background) {
  const int r = static_cast<int>(std::lround(background.devicePixelRatio()));
  if (r <= 1 || background.isNull()) return background;
  // Read where it lies, 24 or 32 bits a pixel: a copy of a dense picture in
  // another layout would be the largest block of memory of the start.
  const bool packed = background.format() == QImage::Format_RGB888;
  const QImage src = packed ? background : background.convertToFormat(QImage::Format_RGB32);
  const auto rgbAt = [&src, packed](int x, int y) -> QRgb {
    const uchar* line = src.constScanLine(y);
    if (packed) return qRgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]) & RGB_MASK;
    return reinterpret_cast<const QRgb*>(line)[x] & RGB_MASK;
  };
  const int w = src.width() / r, h = src.height() / r;
  QImage out(w, h, QImage::Format_RGB32);
  if (out.isNull()) return out;
  // Too small to have the key pixel: nothing is cut, as at ratio 1.
  const bool keyed = w >= 6 && h >= 5;
  const QRgb key = keyed ? rgbAt(5 * r, (h - 5) * r) : 0;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb first = rgbAt(x * r, y * r);
      for (int dy = 0; keyed && first != key && dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
          if (rgbAt(x * r + dx, y * r + dy) == key) first = key;
      line[x] = first | 0xff000000u;
    }
  }
  return out;
}

}  // namespace media
