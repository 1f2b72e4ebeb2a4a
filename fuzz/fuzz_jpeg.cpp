// The tile-picture decoder on raw JPEG bytes: header reading, full decoding
// and the lazily decoding Picture must agree with one another.
#include <cstddef>
#include <cstdint>
#include <optional>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray jpeg(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  std::optional<QSize> size0;
  try {
    size0 = media::jpegSize(jpeg);
  } catch (const media::Error&) {
  }
  if (!size0) {
    // A header that does not read fails the same way everywhere.
    FUZZ_REQUIRE(throwsMediaError([&] { media::Picture p(jpeg, "R001"); }));
    FUZZ_REQUIRE(throwsMediaError([&] { media::decodeJpeg(jpeg); }));
    return 0;
  }
  FUZZ_REQUIRE(media::pictureSizeAllowed(*size0));

  const media::Picture picture(jpeg, "R001");
  FUZZ_REQUIRE(picture.size() == *size0);

  std::optional<QImage> decoded;
  try {
    decoded = media::decodeJpeg(jpeg);
  } catch (const media::Error&) {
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
