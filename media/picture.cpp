#include "media/picture.h"

#include <optional>

namespace media {

struct Picture::Data {
  QByteArray jpeg;
  std::string name;
  QSize size;
  QImage image;  // null until the first successful decode
};

Picture::Picture(QByteArray jpeg) : Picture(std::move(jpeg), "JPEG") {}

Picture::Picture(QByteArray jpeg, std::string name) {
  const QSize size = jpegSize(jpeg, name);
  data_ = std::make_shared<Data>(Data{std::move(jpeg), std::move(name), size, QImage()});
}

QSize Picture::size() const { return data_ ? data_->size : QSize(); }

const QImage& Picture::image() const {
  static const QImage none;
  if (!data_) return none;
  if (data_->image.isNull()) {
    data_->image = decodeJpeg(data_->jpeg, data_->name);
    data_->jpeg = QByteArray();  // the pixels are all that is drawn from now on
  }
  return data_->image;
}

}  // namespace media
