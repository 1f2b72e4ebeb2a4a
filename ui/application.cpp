#include "ui/application.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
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
  // A size the icon was drawn at, never one stretched from another: on a
  // screen of twice the density the window's icon asks for each size at
  // twice it, and Qt stretched the largest on its drawing threads. Qt
  // hands `size` over in the screen's pixels already.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return fitting(size); }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
    QPixmap pixmap = fitting(size);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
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
      for (const QImage& image : decoding_.get()) {
        pixmaps_.push_back(QPixmap::fromImage(image, Qt::NoFormatConversion));
        icon_->addPixmap(pixmaps_.back());
      }
      std::sort(pixmaps_.begin(), pixmaps_.end(), [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
    }
    return *icon_;
  }

  // The largest size within `pixels`, or the smallest there is.
  QPixmap fitting(QSize pixels) {
    icon();
    if (pixmaps_.empty()) return {};
    QPixmap best = pixmaps_.front();
    for (const QPixmap& p : pixmaps_)
      if (p.width() <= pixels.width() && p.height() <= pixels.height()) best = p;
    return best;
  }

  std::shared_future<std::vector<QImage>> decoding_;
  std::optional<QIcon> icon_;
  std::vector<QPixmap> pixmaps_;  // by width
};

}  // namespace

void nameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("timpa"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
  QGuiApplication::setWindowIcon(QIcon(new DecodingIconEngine));
}

}  // namespace ui
