#include "media/picture.h"

#include "format/entries.h"
#include "format/jpeg.h"
#include "media/error.h"

namespace media {

namespace {

Error unreadable(const std::string& name, const format::JpegError& e) {
  return Error("Не удалось прочитать картинку " + name + ": " + e.reason());
}

// A tile's JPEG is some kilobytes. One the size of a photo is decoded at
// once and its bytes let go: nineteen of them held until the preview would
// cost more memory than the rest of the game. Its damage is still told
// when it is drawn, as any picture's is.
constexpr qsizetype kHeldBytes = 256 * 1024;

}  // namespace

struct Picture::Data {
  QByteArray jpeg;
  std::string name;
  QSize cover;
  format::Density density;
  QSize size;
  QImage image;       // null until the first successful decode
  std::string fault;  // why an early decode failed, told at every draw

  void decode() {
    try {
      image = format::decodeJpeg(jpeg, cover, format::kPackJpeg);
    } catch (const format::JpegError& e) {
      if (jpeg.size() <= kHeldBytes) throw unreadable(name, e);
      fault = unreadable(name, e).what();
    }
    jpeg = QByteArray();  // the pixels, or the fault, are all that is drawn from now on
  }
};

Picture::Picture(QByteArray jpeg) : Picture(std::move(jpeg), "JPEG") {}

Picture::Picture(QByteArray jpeg, std::string name)
    : Picture(std::move(jpeg), std::move(name), format::tileSize(format::kStandard)) {}

Picture::Picture(QByteArray jpeg, std::string name, QSize cover)
    : Picture(std::move(jpeg), std::move(name), cover, format::kStandard) {}

Picture::Picture(QByteArray jpeg, std::string name, format::Density density)
    : Picture(std::move(jpeg), std::move(name), format::tileSize(density), density) {}

Picture::Picture(QByteArray jpeg, std::string name, QSize cover, format::Density density) {
  try {
    const QSize size = format::jpegSize(jpeg, cover, format::kPackJpeg);
    data_ = std::make_shared<Data>(Data{std::move(jpeg), std::move(name), cover, density, size, QImage(), {}});
  } catch (const format::JpegError& e) {
    throw unreadable(name, e);
  }
  if (data_->jpeg.size() > kHeldBytes) data_->decode();
}

QSize Picture::size() const { return data_ ? data_->size : QSize(); }

format::Density Picture::density() const { return data_ ? data_->density : format::kStandard; }

const QImage& Picture::image() const {
  static const QImage none;
  if (!data_) return none;
  if (!data_->fault.empty()) throw Error(data_->fault);
  if (data_->image.isNull()) data_->decode();
  return data_->image;
}

}  // namespace media
