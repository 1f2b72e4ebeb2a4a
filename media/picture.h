#pragma once
// A tile picture from a JPEG resource. The header is read when the picture
// is made, so a broken header fails at load; the pixels are decoded the first
// time the picture is drawn, so damage further into the data shows then.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <string>

namespace media {

// Larger pictures are refused before decoding: a small file can claim a
// size that would take gigabytes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;
bool pictureSizeAllowed(QSize size);

// A tile's size. A larger JPEG is decoded scaled down by 1/2, 1/4 or 1/8,
// the most that keeps it at least this large, so no picture decodes to more
// than 1024 x 1024 pixels; the size a picture reports is the decoded one.
inline constexpr int kTileWidth = 73;
inline constexpr int kTileHeight = 121;

class Picture {
 public:
  Picture() = default;
  // Reads the JPEG header; throws media::Error when it cannot.
  explicit Picture(QByteArray jpeg);
  // The same, with the resource's name ("R001") for the error texts.
  Picture(QByteArray jpeg, std::string name);
  // A picture of the set `set` (media/density.h): made for a screen of that
  // many pixels to the window's one, so decoded at least that many times a
  // tile's size.
  Picture(QByteArray jpeg, std::string name, int set);

  bool isNull() const { return !data_; }
  // The same for every copy of one picture.
  const void* id() const { return data_.get(); }
  QSize size() const;
  // The set it was made for: 1, or 2 for a high-density picture.
  int set() const;
  // The decoded pixels (RGB32, decoded once, shared by all copies); throws
  // media::Error when the data is corrupt, and again on the next call: a
  // half-decoded picture is never kept.
  const QImage& image() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

// Decodes a whole JPEG with libjpeg into RGB32, scaled down as above.
// Throws media::Error on any error or warning (a truncated or corrupt
// stream is an error, not a grey picture), for CMYK pictures, for sizes
// beyond the limits above and for a progressive picture too large to hold.
QImage decodeJpeg(const QByteArray& jpeg);
// Reads only the header, with the same checks; throws media::Error when it
// cannot.
QSize jpegSize(const QByteArray& jpeg);
// The same two with the resource's name ("R001") for the error texts.
QImage decodeJpeg(const QByteArray& jpeg, const std::string& name);
QSize jpegSize(const QByteArray& jpeg, const std::string& name);
// The same, reduced only while the picture stays at least `cover` large.
QImage decodeJpeg(const QByteArray& jpeg, const std::string& name, QSize cover);
QSize jpegSize(const QByteArray& jpeg, const std::string& name, QSize cover);

}  // namespace media
