#include "format/bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>

#include "format/archive.h"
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

// Where the rows begin: where the file header says, but never inside the
// info header, as Qt's reader only ever skips forward to them.
long long rowsStart(const QByteArray& b) {
  constexpr qsizetype kFileHeader = 14;
  return std::max<long long>(at<quint32>(b, 10), kFileHeader + static_cast<long long>(at<quint32>(b, kFileHeader)));
}

// Whether an uncompressed BMP of `total` bytes, of which `b` holds at least
// the headers, holds all the rows its header promises. RLE pictures have no
// fixed size and are left to Qt.
bool holdsAllRows(const QByteArray& b, qsizetype total) {
  constexpr qsizetype kFileHeader = 14;
  if (b.size() < kFileHeader + 16 || !b.startsWith("BM")) return false;
  const auto infoSize = at<quint32>(b, kFileHeader);
  const long long pixels = rowsStart(b);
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
  return pixels + row * (height < 0 ? -height : height) <= total;
}

// Where the rows of a plain 24-bit picture (no compression, one plane) lie,
// and the part of them the window keeps. Such a picture is read straight
// into the layout asked for: Qt's reader would make a 32-bit copy first, and
// a dense background's copy is the largest block of fresh memory of a start.
struct Plain24 {
  long long height, rows;  // height as stored: negative when top-down
  qsizetype stride, pixels;
  int w, h;  // kept
  qsizetype storedRow(int y) const { return height < 0 ? y : rows - 1 - y; }
};

std::optional<Plain24> plain24(const QByteArray& b, QSize window, QImage::Format as) {
  constexpr qsizetype kFileHeader = 14;
  if (as != QImage::Format_RGB888 && as != QImage::Format_RGB32) return std::nullopt;
  if (b.size() < kFileHeader + 20 || at<quint32>(b, kFileHeader) < 40) return std::nullopt;
  const long long width = at<qint32>(b, kFileHeader + 4), height = at<qint32>(b, kFileHeader + 8);
  if (at<quint16>(b, kFileHeader + 12) != 1 || at<quint16>(b, kFileHeader + 14) != 24 ||
      at<quint32>(b, kFileHeader + 16) != 0)
    return std::nullopt;
  Plain24 p;
  p.height = height;
  p.rows = height < 0 ? -height : height;
  p.stride = static_cast<qsizetype>((width * 24 + 31) / 32 * 4);
  p.pixels = static_cast<qsizetype>(rowsStart(b));
  p.w = static_cast<int>(window.isEmpty() ? width : std::min<long long>(width, window.width()));
  p.h = static_cast<int>(window.isEmpty() ? p.rows : std::min<long long>(p.rows, window.height()));
  return p;
}

void fromBgr(const uchar* from, uchar* to, int w, QImage::Format as) {
  if (as == QImage::Format_RGB888) {
    for (int x = 0; x < w; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
    return;
  }
  auto* line = reinterpret_cast<QRgb*>(to);
  for (int x = 0; x < w; ++x, from += 3) line[x] = 0xff000000u | from[2] << 16 | from[1] << 8 | from[0];
}

QSize claimedSize(QImageReader& reader) {
  QSize size = reader.size();
  // Qt gives a top-down picture's height as stored: negative.
  if (size.height() < 0) size.setHeight(size.height() == INT_MIN ? INT_MAX : -size.height());
  return size;
}

// Qt's reader of a picture of `total` bytes whose headers `head` holds,
// once the headers have passed the checks; throws BitmapError.
struct CheckedReader {
  QByteArray bytes;  // shared, not copied: QBuffer only reads it
  QBuffer buffer{&bytes};
  QImageReader reader;
  QSize size;

  CheckedReader(const QByteArray& head, qsizetype total) : bytes(head) {
    using Cause = BitmapError::Cause;
    if (!holdsAllRows(head, total)) throw BitmapError(Cause::Damaged);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat("BMP");
    // Qt's own BMP reader only: otherwise it loads every image plugin first
    // to ask whether one of them reads BMP.
    reader.setAutoDetectImageFormat(false);
    // A few bytes of header can claim any size; ask before decoding.
    size = claimedSize(reader);
    if (!size.isValid() || size.isEmpty()) throw BitmapError(Cause::Damaged);
    if (!pictureSizeAllowed(size)) throw BitmapError(Cause::TooLarge);
  }
};

QImage freshPicture(int w, int h, QImage::Format as) {
  QImage image = freshImage(w, h, as);
  if (image.isNull()) throw BitmapError(BitmapError::Cause::Damaged);
  return image;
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
  CheckedReader checked(bmp, bmp.size());
  QImageReader& reader = checked.reader;
  const QSize size = checked.size;
  // holdsAllRows has checked that every row lies within the bytes.
  if (const std::optional<Plain24> p = plain24(bmp, window, as)) {
    QImage image = freshPicture(p->w, p->h, as);
    const auto* pixels = reinterpret_cast<const uchar*>(bmp.constData()) + p->pixels;
    for (int y = 0; y < p->h; ++y) fromBgr(pixels + p->stride * p->storedRow(y), image.scanLine(y), p->w, as);
    return image;
  }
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

QImage decodeBitmap(EntryStream& entry, QSize window, QImage::Format as) {
  // Headers and a palette, at most, lie before the rows of a plain picture.
  constexpr unsigned long long kHead = 14 + 40;
  constexpr qsizetype kMaxHead = 64 * 1024;
  QByteArray head = entry.read(std::min(entry.size(), kHead));
  std::optional<Plain24> p = plain24(head, window, as);
  if (p && p->pixels > kMaxHead) p.reset();
  if (!p) {
    // Any other picture is decoded whole, as above.
    QByteArray all(static_cast<qsizetype>(entry.size()), Qt::Uninitialized);
    std::copy_n(head.constData(), head.size(), all.data());
    entry.read(all.data() + head.size(), entry.left());
    entry.finish();
    return decodeBitmap(all, window, as);
  }
  head += entry.read(static_cast<unsigned long long>(p->pixels - head.size()));
  CheckedReader checked(head, static_cast<qsizetype>(entry.size()));
  QImage image = freshPicture(p->w, p->h, as);
  // A band of rows at a time, in the order they are stored: one small block
  // of memory, read again and again while it is warm.
  const long long perBand = std::max<long long>(1, (256 << 10) / p->stride);
  QByteArray band(static_cast<qsizetype>(perBand * p->stride), Qt::Uninitialized);
  for (long long first = 0; first < p->rows; first += perBand) {
    const long long n = std::min(perBand, p->rows - first);
    entry.read(band.data(), static_cast<unsigned long long>(n * p->stride));
    for (long long k = 0; k < n; ++k) {
      const long long y = p->height < 0 ? first + k : p->rows - 1 - (first + k);
      if (y < p->h)
        fromBgr(reinterpret_cast<const uchar*>(band.constData()) + k * p->stride, image.scanLine(int(y)), p->w, as);
    }
  }
  entry.finish();
  return image;
}

}  // namespace format
