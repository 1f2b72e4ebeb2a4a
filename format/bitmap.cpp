#include "format/bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>

#include "format/entries.h"
#include "format/memory.h"

namespace format {

namespace {

template <typename T>
T at(const QByteArray& b, qsizetype offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + offset;
  std::make_unsigned_t<T> v = 0;
  for (int i = sizeof(T) - 1; i >= 0; --i) v = static_cast<std::make_unsigned_t<T>>(v << 8 | p[i]);
  return static_cast<T>(v);
}

// Whether an uncompressed BMP holds all the rows its header promises. RLE
// pictures have no fixed size and are left to Qt.
bool holdsAllRows(const QByteArray& b) {
  constexpr qsizetype kFileHeader = 14;
  if (b.size() < kFileHeader + 16 || !b.startsWith("BM")) return false;
  const auto pixels = at<quint32>(b, 10);
  const auto infoSize = at<quint32>(b, kFileHeader);
  long long width, height, bits, compression = 0;
  if (infoSize == 12) {  // the old OS/2 header
    width = at<quint16>(b, kFileHeader + 4);
    height = at<quint16>(b, kFileHeader + 6);
    bits = at<quint16>(b, kFileHeader + 10);
  } else {
    if (b.size() < kFileHeader + 20) return false;
    width = at<qint32>(b, kFileHeader + 4);
    height = at<qint32>(b, kFileHeader + 8);
    bits = at<quint16>(b, kFileHeader + 14);
    compression = at<quint32>(b, kFileHeader + 16);
  }
  constexpr long long kRgb = 0, kBitFields = 3;
  if (compression != kRgb && compression != kBitFields) return true;
  if (width <= 0 || height == 0 || bits <= 0 || bits > 32) return false;
  // Sizes past the limits are refused once Qt has read them; no overflow here.
  if (width > kMaxPictureSide || height > kMaxPictureSide || -height > kMaxPictureSide) return true;
  const long long row = (width * bits + 31) / 32 * 4;
  return pixels + row * (height < 0 ? -height : height) <= b.size();
}

// A plain 24-bit picture (no compression, one plane), read straight into
// the 24-bit layout the game keeps its largest pictures in: Qt's reader
// would make a 32-bit copy first, the biggest block of fresh memory a
// start-up at twice the size touches. Anything else is left to Qt.
// holdsAllRows has checked that every row lies within the bytes.
std::optional<QImage> plain24(const QByteArray& b, QSize window) {
  constexpr qsizetype kFileHeader = 14;
  if (at<quint32>(b, kFileHeader) < 40 || b.size() < kFileHeader + 20) return std::nullopt;
  const long long width = at<qint32>(b, kFileHeader + 4), height = at<qint32>(b, kFileHeader + 8);
  if (at<quint16>(b, kFileHeader + 12) != 1 || at<quint16>(b, kFileHeader + 14) != 24 ||
      at<quint32>(b, kFileHeader + 16) != 0)
    return std::nullopt;
  const long long rows = height < 0 ? -height : height;
  const int w = static_cast<int>(window.isEmpty() ? width : std::min<long long>(width, window.width()));
  const int h = static_cast<int>(window.isEmpty() ? rows : std::min<long long>(rows, window.height()));
  QImage image(w, h, QImage::Format_RGB888);
  if (image.isNull()) throw BitmapError(BitmapError::Cause::Damaged);
  preferLargePages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
  const long long stride = (width * 24 + 31) / 32 * 4;
  const auto* pixels = reinterpret_cast<const uchar*>(b.constData()) + at<quint32>(b, 10);
  for (int y = 0; y < h; ++y) {
    const uchar* from = pixels + stride * (height < 0 ? y : rows - 1 - y);
    uchar* to = image.scanLine(y);
    for (int x = 0; x < w; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return image;
}

QSize claimedSize(QImageReader& reader) {
  QSize size = reader.size();
  // Qt gives a top-down picture's height as stored: negative.
  if (size.height() < 0) size.setHeight(size.height() == INT_MIN ? INT_MAX : -size.height());
  return size;
}

}  // namespace

BitmapError::BitmapError(Cause cause)
    : std::runtime_error(cause == Cause::TooLarge ? "bitmap too large" : "bitmap damaged"), cause_(cause) {}

QSize bitmapSize(const QByteArray& bmp) {
  QByteArray bytes = bmp;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  reader.setAutoDetectImageFormat(false);
  return claimedSize(reader);
}

QImage decodeBitmap(const QByteArray& bmp, QSize window, QImage::Format as) {
  using Cause = BitmapError::Cause;
  if (!holdsAllRows(bmp)) throw BitmapError(Cause::Damaged);
  QByteArray bytes = bmp;  // shared, not copied: QBuffer only reads it
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // Qt's own BMP reader only: otherwise it loads every image plugin first
  // to ask whether one of them reads BMP.
  reader.setAutoDetectImageFormat(false);
  // A few bytes of header can claim any size; ask before decoding.
  const QSize size = claimedSize(reader);
  if (!size.isValid() || size.isEmpty()) throw BitmapError(Cause::Damaged);
  if (!pictureSizeAllowed(size)) throw BitmapError(Cause::TooLarge);
  if (as == QImage::Format_RGB888)
    if (std::optional<QImage> direct = plain24(bmp, window)) return *std::move(direct);
  // Qt leaves the pixels an RLE picture skips as it found the memory, and
  // decodes into a picture of the right size and format when handed one:
  // a cleared one makes those pixels colour 0, not leftover bytes.
  QImage image(size, reader.imageFormat());
  if (image.isNull()) throw BitmapError(Cause::Damaged);
  image.fill(0);
  if (!reader.read(&image)) throw BitmapError(Cause::Damaged);
  // Cut in the stored format, a byte or less a pixel for the pictures that
  // claim the most, before it grows to four.
  if (!window.isEmpty() && (image.width() > window.width() || image.height() > window.height()))
    image = image.copy(0, 0, std::min(image.width(), window.width()), std::min(image.height(), window.height()));
  return image.convertToFormat(as);
}

}  // namespace format
