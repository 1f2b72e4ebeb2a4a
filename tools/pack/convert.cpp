#include "tools/pack/convert.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <functional>

#include "format/entries.h"
#include "format/wave.h"
#include "tools/pack/error.h"
#include "tools/pack/jpeg.h"
#include "tools/pack/lookalike.h"
#include "tools/pack/picture.h"

namespace pack {

namespace {

QString name(const QString& path) { return QFileInfo(path).fileName(); }

QImage onWhite(const QImage& img) {
  if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
  QImage flat(img.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img);
  return flat;
}

Error tooBigForPack(const QString& path) {
  return Error(QString::fromUtf8("«%1» слишком велик для пакета (больше 8 МиБ)").arg(name(path)));
}

// A background the pack cannot hold is refused from its header, before a
// big photo is decoded for nothing.
void checkFits(const QString& path) {
  const QSize size = QImageReader(path).size();
  if (size.isValid() && 54 + qint64((size.width() * 3 + 3) / 4 * 4) * size.height() > format::kMaxEntryBytes)
    throw tooBigForPack(path);
}

// The game cuts the window's outline from the colour at (5, height - 5);
// a picture all of that colour would leave no window at all.
bool allKeyColour(const QImage& img) {
  if (img.width() < 6 || img.height() < 5) return false;  // the game keeps those whole
  const QRgb key = img.pixel(5, img.height() - 5) & RGB_MASK;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & RGB_MASK) != key) return false;
  }
  return true;
}

// A picture read at least `size` large; unless it is that size already,
// laid out by `lay`. In place where the depth allows: a big picture is not
// copied whole before the scaling makes it small. Transparency is laid on
// white last, so on a card it shows the card.
QImage laidOut(QImage img, QSize size, const std::function<QImage(const QImage&)>& lay) {
  if (img.size() != size) {
    img.convertTo(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img = lay(img);
  }
  return onWhite(img);
}

}  // namespace

QImage tileImage(const QString& path, QSize size) { return tileImage(readPicture(path, size), size); }

QImage tileImage(QImage picture, QSize size) {
  return laidOut(std::move(picture), size, [size](const QImage& img) { return cutToShape(img, size); });
}

QImage faceImage(const QString& path, FaceFit fit, QImage& glance) {
  return laidOut(readPicture(path, kFaceSize), kFaceSize, [fit, &glance](const QImage& img) {
    glance = glanceAt(img);
    return layFace(img, kFaceSize, fit);
  });
}

QImage faceImage(QImage picture, QSize size, FaceFit fit) {
  return laidOut(std::move(picture), size, [size, fit](const QImage& img) { return layFace(img, size, fit); });
}

QByteArray faceJpeg(const QImage& tile) { return encodeJpeg(tile.mirrored(true, false), kJpegQuality); }

QByteArray backJpeg(const QImage& tile) { return encodeJpeg(tile, kJpegQuality); }

QByteArray backgroundBmp(const QString& path, QStringList& warnings) {
  checkFits(path);
  const QImage img = readPicture(path, QSize()).convertToFormat(QImage::Format_RGB32);
  if (allKeyColour(img))
    warnings << QString::fromUtf8(
                    "«%1» весь одного цвета, цвета точки (5, высота-5), который вырезается по краям "
                    "окна: вырезать нечего, и окно будет показано целым прямоугольником")
                    .arg(name(path));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "jpg" || suffix == "jpeg")
    warnings << QString::fromUtf8(
                    "«%1» в JPEG: цвета в нём неточны, и края окна могут вырезаться неровно")
                    .arg(name(path));
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, "BMP"))
    throw Error(QString::fromUtf8("не удалось перевести «%1» в BMP").arg(name(path)));
  if (bmp.size() > format::kMaxEntryBytes) throw tooBigForPack(path);
  return bmp;
}

QByteArray checkedWave(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QString::fromUtf8("не удалось прочитать звук «%1» (%2)").arg(name(path), f.errorString()));
  if (f.size() > format::kMaxEntryBytes)
    throw tooBigForPack(path);
  const QByteArray data = f.readAll();
  if (!format::isRiffWave(data))
    throw Error(QString::fromUtf8("«%1» — не звук RIFF WAVE").arg(name(path)));
  return data;
}

}  // namespace pack
