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

Error cannotLay(const QString& path, QSize picture) {
  return Error(QString::fromUtf8("картинка «%1» размером %2×%3 слишком узка для плитки: на плитке от неё "
                                 "не осталось бы ни одной точки")
                   .arg(name(path))
                   .arg(picture.width())
                   .arg(picture.height()));
}

Error noMemory(const QString& path) {
  return Error(QString::fromUtf8("не хватило памяти, чтобы положить картинку «%1» на плитку").arg(name(path)));
}

// A picture read at least `size` large; unless it is that size already,
// laid out by `lay`, which gives a null image for want of memory. In place
// where the depth allows: a big picture is not copied whole before the
// scaling makes it small. Transparency is laid on white last, so on a card
// it shows the card.
QImage laidOut(QImage img, QSize size, const QString& path, const std::function<QImage(const QImage&)>& lay) {
  if (img.size() != size) {
    img.convertTo(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (img.isNull()) throw noMemory(path);
    img = lay(img);
  }
  QImage flat = img.isNull() ? img : onWhite(img);
  if (flat.isNull()) throw noMemory(path);
  return flat;
}

}  // namespace

QImage tileImage(const QString& path, QSize size) {
  QImage picture = readPicture(path, size);
  if (picture.size() != size && shapeCut(picture.size(), size).isEmpty()) throw cannotLay(path, picture.size());
  return laidOut(std::move(picture), size, path, [size](const QImage& img) { return cutToShape(img, size); });
}

QImage faceImage(const QString& path, FaceFit fit, QImage& glance) {
  QImage picture = readPicture(path, kFaceSize);
  if (picture.size() != kFaceSize && !laysOn(picture.size(), kFaceSize, fit)) throw cannotLay(path, picture.size());
  return laidOut(std::move(picture), kFaceSize, path, [fit, &glance, &path](const QImage& img) {
    glance = glanceAt(img);
    // Without its glance a face would go unchecked for look-alikes.
    if (glance.isNull()) throw noMemory(path);
    return layFace(img, kFaceSize, fit);
  });
}

QImage faceImage(QImage picture, QSize size, FaceFit fit, const QString& path) {
  if (picture.size() != size && !laysOn(picture.size(), size, fit)) throw cannotLay(path, picture.size());
  return laidOut(std::move(picture), size, path, [size, fit](const QImage& img) { return layFace(img, size, fit); });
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
