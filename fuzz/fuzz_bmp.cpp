// Background bytes as the game meets them: the only entry of a well-formed
// pack, loaded with loadBitmap and cut into window outlines.
#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fuzz/common.h"
#include "format/entries.h"
#include "media/error.h"
#include "media/pack.h"
#include "media/picture.h"

namespace {

// The same picture stored top-down (negative height, rows in reverse) for
// the uncompressed layouts, where that is a plain rewrite; nothing when the
// rows might overlap the headers or the palette.
std::optional<std::string> topDown(std::string_view b) {
  if (b.size() < 50 || b.substr(0, 2) != "BM") return std::nullopt;
  auto u32 = [&](std::size_t at) { return qFromLittleEndian<quint32>(b.data() + at); };
  const long long offset = u32(10), info = u32(14);
  const long long width = qFromLittleEndian<qint32>(b.data() + 18);
  const long long height = qFromLittleEndian<qint32>(b.data() + 22);
  const long long bits = qFromLittleEndian<quint16>(b.data() + 28);
  const long long compression = u32(30), coloursUsed = u32(46);
  if (info < 40 || (compression != 0 && compression != 3)) return std::nullopt;
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return std::nullopt;
  const long long colours = bits <= 8 ? std::max(coloursUsed, 1LL << bits) : coloursUsed;
  const long long masks = compression == 3 && info == 40 ? 12 : 0;
  const long long headers = 14 + info + masks + colours * 4;
  const long long stride = (width * bits + 31) / 32 * 4;
  if (offset < headers || offset + stride * height > static_cast<long long>(b.size()))
    return std::nullopt;
  std::string out(b);
  qToLittleEndian<qint32>(static_cast<qint32>(-height), out.data() + 22);
  for (long long y = 0; y < height; ++y)
    std::memcpy(out.data() + offset + y * stride, b.data() + offset + (height - 1 - y) * stride,
                static_cast<std::size_t>(stride));
  return out;
}

// Qt's own decoding into a cleared picture of the size and format it
// reports; Qt reuses such a picture, so pixels the file never paints stay
// 0. Nothing when Qt fails or allocates a picture of its own.
std::optional<QImage> qtDecode(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  QSize size = reader.size();
  if (size.height() < 0 && size.height() > -format::kMaxPictureSide - 1)
    size.setHeight(-size.height());
  if (!format::pictureSizeAllowed(size)) return std::nullopt;
  QImage image(size, reader.imageFormat());
  if (image.isNull()) return std::nullopt;
  image.fill(0);
  const uchar* bits = image.constBits();
  if (!reader.read(&image) || image.constBits() != bits) return std::nullopt;
  return image;
}

QImage loadOnly(std::string_view bmp) {
  const std::filesystem::path path = fuzz::scratchDir() / "blq.dll";
  fuzz::writeFile(path, fuzz::storedZip({{"BITMAP/backfon1", bmp}}));
  const media::PackHandle pack = media::openPackFile(path.string());
  FUZZ_REQUIRE(pack);
  return media::loadBitmap(*pack, "backfon1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bmp(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = fuzz::scratchDir() / "blq.dll";
  fuzz::writeFile(path, fuzz::storedZip({{"BITMAP/backfon1", bmp}}));
  const media::PackHandle pack = media::openPackFile(path.string());
  FUZZ_REQUIRE(pack);
  FUZZ_REQUIRE(media::loadBitmap(*pack, "backfon2").isNull());  // not in the pack

  QImage image;
  try {
    image = media::loadBitmap(*pack, "backfon1");
  } catch (const media::Error&) {
    return 0;
  }
  FUZZ_REQUIRE(!image.isNull());
  FUZZ_REQUIRE(image.format() == QImage::Format_RGB32);
  FUZZ_REQUIRE(format::pictureSizeAllowed(image.size()));
  // The board shows no more than its window, and keeps no more.
  const QSize window = format::backgroundSize(format::Window::Board, format::kStandard);
  FUZZ_REQUIRE(image.width() <= window.width() && image.height() <= window.height());
  // The very bytes, decoded by Qt into a picture cleared beforehand: the
  // same background, and pixels the file never paints (an RLE picture that
  // skips or stops early) are 0 there, never memory left over.
  if (const std::optional<QImage> direct = qtDecode(QByteArray(bmp.data(), static_cast<qsizetype>(bmp.size()))))
    FUZZ_REQUIRE(direct->copy(direct->rect().intersected(QRect(QPoint(0, 0), window))).convertToFormat(QImage::Format_RGB32) == image);
  fuzz::checkShapes(image);

  // Rows stored the other way round are the same background.
  if (const std::optional<std::string> flipped = topDown(bmp)) {
    QImage same;
    try {
      same = loadOnly(*flipped);
    } catch (const media::Error& e) {
      std::fprintf(stderr, "the top-down copy is refused: %s\n", e.what());
      std::abort();
    }
    FUZZ_REQUIRE(same == image);
  }
  return 0;
}
