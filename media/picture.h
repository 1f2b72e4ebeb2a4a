#pragma once
// A tile picture from a JPEG resource. The header is read when the picture
// is made, so a broken header fails at load; the pixels are decoded the first
// time the picture is drawn, so damage further into the data shows then.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <string>

#include "format/entries.h"

namespace media {

class Picture {
 public:
  Picture() = default;
  // Reads the JPEG header; throws media::Error when it cannot.
  explicit Picture(QByteArray jpeg);
  // The same, with the resource's name ("R001") for the error texts.
  Picture(QByteArray jpeg, std::string name);
  // A larger JPEG is decoded scaled down by 1/2, 1/4 or 1/8, the most that
  // still covers `cover`; without one, a tile of the standard set. The size
  // a picture reports is the decoded one.
  Picture(QByteArray jpeg, std::string name, QSize cover);
  // A picture of the set `density`, made for screens of that many pixels to
  // the game's one: it covers a tile of that set, and says which set it is.
  Picture(QByteArray jpeg, std::string name, format::Density density);

  bool isNull() const { return !data_; }
  // The same for every copy of one picture.
  const void* id() const { return data_.get(); }
  QSize size() const;
  format::Density density() const;
  // The decoded pixels (RGB32, decoded once, shared by all copies); throws
  // media::Error when the data is corrupt, and again on the next call: a
  // half-decoded picture is never kept.
  const QImage& image() const;

 private:
  Picture(QByteArray jpeg, std::string name, QSize cover, format::Density density);
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace media
