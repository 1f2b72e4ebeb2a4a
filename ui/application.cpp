#include "ui/application.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <future>
#include <optional>
#include <vector>

namespace ui {

namespace {

// Each picture is read as the PNG it is: a reader left to guess, as QIcon's
// own and the icon theme's are, loads every image plugin Qt has, with their
// libraries, to ask whether one of them reads PNG.
std::vector<QImage> decodeIcon() {
  std::vector<QImage> images;
  for (QDirIterator it(QStringLiteral(":/timpa")); it.hasNext();) {
    QImageReader reader(it.next(), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull()) images.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

// The icon drawn at the build, at each of its sizes, decoded while the
// board is made instead of before it. Pixmaps are made on the thread that
// asks, the one that draws. They keep the pixels as X wants them for the
// window's icon (unpremultiplied ARGB), so nothing is converted there.
class DecodingIconEngine : public QIconEngine {
 public:
  DecodingIconEngine() : decoding_(std::async(std::launch::async, decodeIcon).share()) {}

  QIconEngine* clone() const override { return new DecodingIconEngine(*this); }
  QString key() const override { return QStringLiteral("DecodingIconEngine"); }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  bool isNull() override { return icon().isNull(); }

 private:
  DecodingIconEngine(const DecodingIconEngine&) = default;

  const QIcon& icon() {
    if (!icon_) {
      icon_.emplace();
      for (const QImage& image : decoding_.get()) icon_->addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return *icon_;
  }

  std::shared_future<std::vector<QImage>> decoding_;
  std::optional<QIcon> icon_;
};

}  // namespace

void nameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("timpa"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
  QGuiApplication::setWindowIcon(QIcon(new DecodingIconEngine));
}

}  // namespace ui
