#include "media/density.h"

#include <cmath>

#include "media/pack_archive.h"

namespace media {

int setFor(double ratio) { return ratio > kPlainSet ? kDenseSet : kPlainSet; }

bool drawnAtOwnSize(double ratio, int set) { return std::abs(ratio - set) < 1e-6; }

std::optional<SetBytes> findInSet(const Pack& pack, const std::string& type, const std::string& name,
                                  int set) {
  if (set != kPlainSet)
    if (auto bytes = pack.entry(type, entryName(name, set))) return SetBytes{std::move(*bytes), set};
  if (auto bytes = pack.entry(type, name)) return SetBytes{std::move(*bytes), kPlainSet};
  return std::nullopt;
}

Picture tilePicture(const Pack& pack, const std::string& name, int set) {
  std::optional<SetBytes> found = findInSet(pack, "RCDATA", name, set);
  if (!found) throw pack.missing(name);
  return Picture(std::move(found->bytes), entryName(name, found->set), found->set);
}

Background loadBackground(const Pack& pack, const std::string& name, int set) {
  if (set != kPlainSet) {
    QImage dense = loadBitmap(pack, entryName(name, set));
    if (!dense.isNull()) {
      dense.setDevicePixelRatio(set);
      QImage window = atWindowPixels(dense);
      dense.convertTo(QImage::Format_RGB888);
      dense.setDevicePixelRatio(set);
      return {std::move(dense), std::move(window)};
    }
  }
  QImage plain = requireBitmap(pack, name);
  return {plain, plain};
}

QImage atWindowPixels(const QImage& background) {
  const int r = static_cast<int>(std::lround(background.devicePixelRatio()));
  if (r <= 1 || background.isNull()) return background;
  const QImage src = background.convertToFormat(QImage::Format_RGB32);
  const int w = src.width() / r, h = src.height() / r;
  QImage out(w, h, QImage::Format_RGB32);
  if (out.isNull()) return out;
  // Too small to have the key pixel: nothing is cut, as at ratio 1.
  const bool keyed = w >= 6 && h >= 5;
  const QRgb key = keyed ? src.pixel(5 * r, (h - 5) * r) & RGB_MASK : 0;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb first = reinterpret_cast<const QRgb*>(src.constScanLine(y * r))[x * r];
      for (int dy = 0; dy < r; ++dy) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y * r + dy)) + x * r;
        for (int dx = 0; dx < r; ++dx)
          if (keyed && (row[dx] & RGB_MASK) == key) first = key | 0xff000000u;
      }
      line[x] = first;
    }
  }
  return out;
}

}  // namespace media
