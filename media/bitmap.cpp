// Backgrounds: BMP resources, decoded by the format's one reader.
#include <climits>

#include "format/archive.h"
#include "format/bitmap.h"
#include "format/entries.h"
#include "media/pack_archive.h"
#include "media/shape.h"

namespace media {

namespace {

// The window a background is shown in; an empty size for any other name.
QSize windowOf(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const format::Density density : format::kDensities)
    for (const format::Window window : {format::Window::Board, format::Window::Result})
      if (format::backgroundEntry(window, density).name == name) return format::backgroundSize(window, density);
  return {};
}

}  // namespace

QImage loadBitmap(const Pack& pack, const std::string& name, QImage::Format as) {
  std::optional<format::EntryStream> entry = pack.stream("BITMAP", name);
  if (!entry) return {};
  try {
    // The window's colours lie near the picture's bottom, which a picture
    // taller than its window would lose to the cut: it keeps all its rows
    // (as wide as the window) until they are read.
    const QSize window = windowOf(name);
    const QSize rowsKept = window.isEmpty() ? window : QSize(window.width(), INT_MAX);
    QImage image = format::decodeBitmap(*entry, rowsKept, as);
    if (!window.isEmpty() && image.height() > window.height()) {
      QImage cut = image.copy(0, 0, image.width(), window.height());
      keepColours(image, cut);
      return cut;
    }
    return image;
  } catch (const format::EntryError& e) {
    throw pack.failed(e, name);
  } catch (const format::BitmapError& e) {
    throw e.cause() == format::BitmapError::Cause::TooLarge ? pack.tooLarge(name) : pack.damaged(name);
  }
}

QImage requireBitmap(const Pack& pack, const std::string& name) {
  QImage image = loadBitmap(pack, name);
  if (image.isNull()) throw pack.missing(name);
  return image;
}

}  // namespace media
