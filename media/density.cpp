/*
 * Fetches tiles and window backgrounds in the density asked for, falling back to the standard
 * entry, and works out the regions that outline a background. A dressing takes two steps:
 * loadBackground yields the picture as drawn and, through atWindowPixels, a reduced view at window
 * size; outlineOf then traces them. The drawn picture's device pixel ratio links the steps, since
 * the reduction and the outline both read it.
 */
#include "media/density.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "format/memory.h"
#include "media/pack_archive.h"
#include "media/shape.h"

namespace media {

namespace {

using EntryOf = std::function<format::Entry(format::Density)>;

// The Picture is labelled with the density it was found in, so a fallback carries kStandard
// whatever was asked; the error names the plain entry, the last one tried.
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
  const std::string plainName = format::backgroundEntry(window, format::kStandard).name;
  if (density != format::kStandard) {
    const std::string name = format::backgroundEntry(window, density).name;
    QImage dense = loadBitmap(pack, name, QImage::Format_RGB888);
    const QSize frame = format::backgroundSize(window, density);
    // Short of its frame it would give the window another size than the
    // plain one does (a few pixels, or none); the plain one is the picture.
    if (!dense.isNull() && dense.size() != frame) {
      std::fprintf(stderr, "timpa: %s\n",
                   ("картинка " + name + " в " + pack.name() + " размером " + std::to_string(dense.width()) + "×" +
                    std::to_string(dense.height()) + ", а не " + std::to_string(frame.width()) + "×" +
                    std::to_string(frame.height()) + ": показана обычная " + plainName)
                       .c_str());
      dense = QImage();
    }
    if (!dense.isNull()) {
      // Set before the reduction, which takes its step from this ratio: at the default of 1 it
      // would hand back the full-size picture as the window view.
      dense.setDevicePixelRatio(density.scale);
      QImage atWindow = atWindowPixels(dense);
      return {std::move(dense), std::move(atWindow)};
    }
  }
  QImage plain = requireBitmap(pack, plainName);
  return {plain, plain};
}

BackgroundOutline outlineOf(const Background& background, const std::string& name,
                            std::optional<QRgb> seeThrough) {
  const auto of = [&](const QImage& picture) {
    QRegion region = keyColourOutline(picture, name);
    // Intersecting keeps a pixel only where both regions hold it, so either colour is enough to
    // cut it out.
    if (seeThrough) region &= regionWithout(picture, *seeThrough, name);
    return region;
  };
  BackgroundOutline outline;
  outline.window = of(background.window);
  outline.ratio = background.drawn.devicePixelRatio();
  outline.fine = outline.ratio == 1.0 ? outline.window : of(background.drawn);
  return outline;
}

Dressing dressingOf(const Pack& pack, format::Window window, const std::string& name,
                    format::Density density, std::optional<QRgb> seeThrough) {
  Dressing dressing{loadBackground(pack, window, density), {}};
  dressing.outline = outlineOf(dressing.background, name, seeThrough);
  return dressing;
}

QImage atWindowPixels(const QImage& background) {
  const int r = static_cast<int>(std::lround(background.devicePixelRatio()));
  if (r <= 1 || background.isNull()) return background;
  // Read where it lies, 24 or 32 bits a pixel: a copy of a dense picture in
  // another layout would be the largest block of memory of the start.
  const bool packed = background.format() == QImage::Format_RGB888;
  const QImage src = packed ? background : background.convertToFormat(QImage::Format_RGB32);
  const int bytes = packed ? 3 : 4;
  const auto rgb = [packed](const uchar* p) -> QRgb {
    return packed ? qRgb(p[0], p[1], p[2]) & RGB_MASK : *reinterpret_cast<const QRgb*>(p) & RGB_MASK;
  };
  // Division rounds down, so source columns and rows past the last whole block of r by r are left
  // out: 601 wide at r = 2 gives 300.
  const int w = src.width() / r, h = src.height() / r;
  QImage out = format::freshImage(w, h, QImage::Format_RGB32);
  if (out.isNull()) return out;
  // Too small to have the key pixel: nothing is cut, as at ratio 1.
  const bool keyed = w >= 6 && h >= 5;
  // The block under window pixel (5, h - 5) starts at source column 5r, row (h - 5)r. With r = 2
  // and h = 300 that is column 10, row 590, which is byte 30 of the row at 3 bytes a pixel.
  const QRgb key = keyed ? rgb(src.constScanLine((h - 5) * r) + 5 * r * bytes) : 0;
  std::vector<const uchar*> rows(static_cast<std::size_t>(r));
  for (int y = 0; y < h; ++y) {
    for (int dy = 0; dy < r; ++dy) rows[static_cast<std::size_t>(dy)] = src.constScanLine(y * r + dy);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * r * bytes;
      QRgb first = rgb(rows[0] + at);
      // Searches the block row by row for the key colour, and not at all if its first pixel is the
      // key already. With r = 2, one key pixel among the four makes the window pixel key.
      for (int dy = 0; keyed && first != key && dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
          if (rgb(rows[static_cast<std::size_t>(dy)] + at + static_cast<std::size_t>(dx) * bytes) == key) first = key;
      // The top byte was masked off so that only colours were compared; it goes back in as 0xff
      // for RGB32.
      line[x] = first | 0xff000000u;
    }
  }
  return out;
}

}  // namespace media
