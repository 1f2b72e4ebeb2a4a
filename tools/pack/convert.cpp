#include "tools/pack/convert.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "tools/pack/error.h"
#include "tools/pack/jpeg.h"

namespace pack {

namespace {

QString name(const QString& path) { return QFileInfo(path).fileName(); }

QImage readPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);  // photos from a phone stand up as taken
  QImage img = reader.read();
  if (img.isNull())
    throw Error(QString::fromUtf8("не удалось прочитать картинку «%1» (%2)")
                    .arg(name(path), reader.errorString()));
  return img;
}

QImage onWhite(const QImage& img) {
  if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
  QImage flat(img.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img);
  return flat;
}

void checkSize(const QByteArray& data, const QString& path) {
  if (data.size() > kMaxEntryBytes)
    throw Error(QString::fromUtf8("«%1» слишком велик для пакета (больше 8 МиБ)").arg(name(path)));
}

}  // namespace

QByteArray tileJpeg(const QString& path, QSize size) {
  QImage img = onWhite(readPicture(path));
  if (img.size() != size) {
    img = img.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    img = img.copy((img.width() - size.width()) / 2, (img.height() - size.height()) / 2,
                   size.width(), size.height());
  }
  return encodeJpeg(img, kJpegQuality);
}

QByteArray backgroundBmp(const QString& path, QSize expected, QStringList& warnings) {
  const QImage img = readPicture(path).convertToFormat(QImage::Format_RGB32);
  if (img.size() != expected)
    warnings << QString::fromUtf8("«%1» размером %2×%3, а окно игры %4×%5")
                    .arg(name(path))
                    .arg(img.width())
                    .arg(img.height())
                    .arg(expected.width())
                    .arg(expected.height());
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
  checkSize(bmp, path);
  return bmp;
}

QByteArray checkedWave(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QString::fromUtf8("не удалось прочитать звук «%1» (%2)").arg(name(path), f.errorString()));
  if (f.size() > kMaxEntryBytes)
    throw Error(QString::fromUtf8("«%1» слишком велик для пакета (больше 8 МиБ)").arg(name(path)));
  const QByteArray data = f.readAll();
  if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
    throw Error(QString::fromUtf8("«%1» — не звук RIFF WAVE").arg(name(path)));
  return data;
}

}  // namespace pack
