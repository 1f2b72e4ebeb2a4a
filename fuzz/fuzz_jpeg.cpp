// The tile-picture decoder on raw JPEG bytes: header reading, full decoding
// and the lazily decoding Picture must agree with one another.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "format/entries.h"
#include "format/jpeg.h"
#include "fuzz/common.h"
#include "media/error.h"
#include "media/picture.h"

namespace {

template <typename F>
bool throwsMediaError(F&& f) {
  try {
    f();
  } catch (const media::Error&) {
    return true;
  }
  return false;
}

template <typename F>
bool throwsJpegError(F&& f) {
  try {
    f();
  } catch (const format::JpegError&) {
    return true;
  }
  return false;
}

const QSize kTile = format::tileSize(format::kStandard);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray jpeg(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  std::optional<QSize> size0;
  try {
    size0 = format::jpegSize(jpeg, kTile, format::kPackJpeg);
  } catch (const format::JpegError&) {
  }
  if (!size0) {
    // A header that does not read fails the same way everywhere.
    FUZZ_REQUIRE(throwsMediaError([&] { media::Picture p(jpeg, "R001"); }));
    FUZZ_REQUIRE(throwsJpegError([&] { format::decodeJpeg(jpeg, kTile, format::kPackJpeg); }));
    return 0;
  }
  FUZZ_REQUIRE(format::pictureSizeAllowed(*size0));

  const media::Picture picture(jpeg, "R001");
  FUZZ_REQUIRE(picture.size() == *size0);

  std::optional<QImage> decoded;
  try {
    decoded = format::decodeJpeg(jpeg, kTile, format::kPackJpeg);
  } catch (const format::JpegError&) {
  }
  if (!decoded) {
    // Nothing half-decoded is kept: the picture fails on every draw.
    FUZZ_REQUIRE(throwsMediaError([&] { picture.image(); }));
    FUZZ_REQUIRE(throwsMediaError([&] { picture.image(); }));
    return 0;
  }
  FUZZ_REQUIRE(decoded->size() == *size0);
  FUZZ_REQUIRE(decoded->format() == QImage::Format_RGB32);
  // RGB32 promises 0xff in the unused byte; painting relies on it.
  for (int y = 0; y < decoded->height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(decoded->constScanLine(y));
    for (int x = 0; x < decoded->width(); ++x) FUZZ_REQUIRE(qAlpha(row[x]) == 0xff);
  }
  const QImage& drawn = picture.image();
  FUZZ_REQUIRE(drawn == *decoded);
  return 0;
}
