#pragma once
// A tile picture from a JPEG resource. The header is read when the picture
// is made, so a broken header fails at load; the pixels are decoded the first
// time the picture is drawn, so damage further into the data shows then.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace media {

class Picture {
 public:
  Picture() = default;
  // Reads the JPEG header; throws media::Error when it cannot.
  explicit Picture(QByteArray jpeg);

  bool isNull() const { return !data_; }
  QSize size() const;
  // The decoded pixels (decoded once, shared by all copies);
  // throws media::Error when the data is corrupt.
  const QImage& image() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

// Decodes a whole JPEG with libjpeg. Throws media::Error on any error or
// warning (a truncated or corrupt stream is an error, not a grey picture).
QImage decodeJpeg(const QByteArray& jpeg);
// Reads only the header; throws media::Error when it cannot.
QSize jpegSize(const QByteArray& jpeg);

}  // namespace media
