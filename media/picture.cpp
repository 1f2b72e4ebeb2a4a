#include "media/picture.h"

#include "format/entries.h"
#include "format/jpeg.h"
#include "media/error.h"

namespace media {

namespace {

std::string causeText(const format::JpegError& e) {
  using Cause = format::JpegError::Cause;
  switch (e.cause()) {
    case Cause::NotJpeg: return "это не JPEG";
    case Cause::CutOff: return "данные обрываются";
    case Cause::OutOfMemory: return "не хватает памяти";
    case Cause::TooLarge: return "картинка слишком велика";
    case Cause::Damaged: break;
  }
  return "данные повреждены";
}

Error unreadable(const std::string& name, const format::JpegError& e) {
  return Error("Не удалось прочитать картинку " + name + ": " + causeText(e));
}

}  // namespace

struct Picture::Data {
  QByteArray jpeg;
  std::string name;
  QSize cover;
  format::Density density;
  QSize size;
  QImage image;  // null until the first successful decode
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
    data_ = std::make_shared<Data>(Data{std::move(jpeg), std::move(name), cover, density, size, QImage()});
  } catch (const format::JpegError& e) {
    throw unreadable(name, e);
  }
}

QSize Picture::size() const { return data_ ? data_->size : QSize(); }

format::Density Picture::density() const { return data_ ? data_->density : format::kStandard; }

const QImage& Picture::image() const {
  static const QImage none;
  if (!data_) return none;
  if (data_->image.isNull()) {
    try {
      data_->image = format::decodeJpeg(data_->jpeg, data_->cover, format::kPackJpeg);
    } catch (const format::JpegError& e) {
      throw unreadable(data_->name, e);
    }
    data_->jpeg = QByteArray();  // the pixels are all that is drawn from now on
  }
  return data_->image;
}

}  // namespace media
