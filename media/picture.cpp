#include "media/picture.h"

#include <optional>

namespace media {

namespace {

QSize coverOf(int set) { return QSize(kTileWidth, kTileHeight) * set; }

}  // namespace

struct Picture::Data {
  QByteArray jpeg;
  std::string name;
  QSize size;
  int set;
  QImage image;  // null until the first successful decode
};

Picture::Picture(QByteArray jpeg) : Picture(std::move(jpeg), "JPEG") {}

Picture::Picture(QByteArray jpeg, std::string name) : Picture(std::move(jpeg), std::move(name), 1) {}

Picture::Picture(QByteArray jpeg, std::string name, int set) {
  const QSize size = jpegSize(jpeg, name, coverOf(set));
  data_ = std::make_shared<Data>(Data{std::move(jpeg), std::move(name), size, set, QImage()});
}

QSize Picture::size() const { return data_ ? data_->size : QSize(); }

int Picture::set() const { return data_ ? data_->set : 1; }

const QImage& Picture::image() const {
  static const QImage none;
  if (!data_) return none;
  if (data_->image.isNull()) {
    data_->image = decodeJpeg(data_->jpeg, data_->name, coverOf(data_->set));
    data_->jpeg = QByteArray();  // the pixels are all that is drawn from now on
  }
  return data_->image;
}

}  // namespace media
