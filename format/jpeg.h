#pragma once
// JPEG through libjpeg, decoded to a size: libjpeg scales by 1/2, 1/4 or
// 1/8 while it reads, so a big photo never exists in memory at full size.
// Any warning is damage (libjpeg would carry on with grey), and every cost a
// file can claim is bounded before it is paid: its size, libjpeg's working
// memory, and the number of scans a progressive picture may make it decode.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <stdexcept>
#include <string>

namespace format {

// A real progressive picture has about ten scans; each costs a pass over
// the whole picture, so thousands of them stall whoever decodes it.
inline constexpr int kMaxJpegScans = 100;

struct JpegLimits {
  int maxSide;               // of the picture as stored
  long long maxPixels;       // as stored
  long long maxOutputPixels; // as decoded
  long maxMemory;            // libjpeg's own working memory
  int maxScans;
};

// A pack's pictures: they are drawn on a tile, and read at every start.
// libjpeg holds a progressive picture's coefficients whole while it decodes.
inline constexpr JpegLimits kPackJpeg{8192, 32LL * 1024 * 1024, 32LL * 1024 * 1024,
                                      64L * 1024 * 1024, kMaxJpegScans};

class JpegError : public std::runtime_error {
 public:
  enum class Cause { NotJpeg, CutOff, Damaged, TooLarge, OutOfMemory };
  // `detail` is libjpeg's own text, in English.
  JpegError(Cause cause, bool warning, const std::string& detail);
  Cause cause() const { return cause_; }
  bool warning() const { return warning_; }  // libjpeg would have carried on

 private:
  Cause cause_;
  bool warning_;
};

// The size decodeJpeg gives: the smallest of 1, 1/2, 1/4 and 1/8 of the
// stored size that still covers `cover` (an empty `cover` asks for the full
// size). Reads only the header, with every check made before decoding.
QSize jpegSize(const QByteArray& jpeg, QSize cover, const JpegLimits& limits);

// The picture as Format_RGB32 at jpegSize. CMYK is taken as Adobe writes
// it (inverted), the kind a photo comes in. Throws JpegError.
QImage decodeJpeg(const QByteArray& jpeg, QSize cover, const JpegLimits& limits);

}  // namespace format
