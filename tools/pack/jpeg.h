#pragma once
// JPEG through libjpeg directly. Encoding keeps full-resolution colour
// (4:4:4): tile faces are small and full of sharp colour edges that halved
// chroma would smear. Decoding is the pack format's decoder (format/jpeg.h),
// which scales while it reads and tells a damaged file from a whole one,
// which Qt's reader does not.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pack {

// Throws pack::Error when libjpeg fails.
QByteArray encodeJpeg(const QImage& image, int quality);

// Most that decoding one picture may allocate: a 48-megapixel progressive
// JPEG holds 288 MB of coefficients at its worst (no chroma subsampling);
// a PNG or WebP up to about 100 megapixels fits.
inline constexpr qsizetype kMaxDecodeBytes = 384LL * 1024 * 1024;

// The JPEG file at `path`, as Format_RGB32, decoded at the smallest of
// 1, 1/2, 1/4 and 1/8 of its size that still covers `cover` (width and
// height as stored; an empty `cover` means full size). Throws pack::Error
// naming the file when it cannot be read, is damaged or truncated, or
// would take more than kMaxDecodeBytes.
QImage decodeJpeg(const QString& path, QSize cover);

}  // namespace pack
