#include "tools/pack/picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/pack/error.h"
#include "tools/pack/jpeg.h"

namespace pack {

namespace {

QString name(const QString& path) { return QFileInfo(path).fileName(); }

// Qt's GIF and BMP readers fill in whatever a cut-off file lacks and call
// the picture whole; these are the checks they skip.
bool cutOff(const QByteArray& format, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (format == "gif") {
    if (!f.seek(f.size() - 1)) return true;
    return f.read(1) != ";";  // the trailer every GIF ends with
  }
  if (format == "bmp") {
    const QByteArray head = f.read(54);
    if (head.size() < 54) return true;
    const auto at = [&](int i, int n) {
      return n == 4 ? qFromLittleEndian<qint32>(head.constData() + i)
                    : qint32(qFromLittleEndian<quint16>(head.constData() + i));
    };
    const qint32 offset = at(10, 4), width = at(18, 4), height = at(22, 4), bits = at(28, 2),
                 compression = at(30, 4);
    if (compression != 0 && compression != 3) return false;  // packed rows have no fixed length
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    return f.size() < offset + stride * std::abs(qint64(height));
  }
  return false;
}

// The smallest size, aspect kept, that is at least twice `cover`: room for
// the smooth scaling that follows.
QSize scaledFor(QSize stored, QSize cover) {
  const double k = std::max(2.0 * cover.width() / stored.width(), 2.0 * cover.height() / stored.height());
  if (k >= 1) return stored;
  return QSize(std::max(1, int(std::ceil(stored.width() * k))), std::max(1, int(std::ceil(stored.height() * k))));
}

// What the picture takes in memory read whole in the reader's format.
qint64 wholeBytes(QSize size, QImage::Format format) {
  const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  return qint64(size.width()) * size.height() * std::max(bits, 8) / 8;
}

QImage transformed(const QImage& img, QImageIOHandler::Transformations t) {
  QImage out = img.mirrored(t & QImageIOHandler::TransformationMirror, t & QImageIOHandler::TransformationFlip);
  if (t & QImageIOHandler::TransformationRotate90) out = out.transformed(QTransform().rotate(90));
  return out;
}

}  // namespace

QString readableFormats() {
  QStringList names;
  for (const QByteArray& f : QImageReader::supportedImageFormats()) {
    const QString upper = QString::fromLatin1(f).toUpper();
    if (upper == "JPG" || upper == "TIF" || upper == "PBM" || upper == "PGM" || upper == "PPM" ||
        upper == "XBM" || upper == "XPM" || upper == "CUR" || upper == "SVGZ" || upper == "ICNS" ||
        upper == "WBMP")
      continue;  // the same format again, or none a player's picture comes in
    names << upper;
  }
  return names.join(", ");
}

QImage readPicture(const QString& path, QSize cover) {
  QImageReader reader(path);
  const QByteArray format = reader.format();  // from the content, not the name
  if (format.isEmpty()) {
    if (QFileInfo(path).size() == 0)
      throw Error(QString::fromUtf8("картинка «%1» пуста").arg(name(path)));
    throw Error(QString::fromUtf8("«%1» — не картинка или картинка в формате, который здесь не читается "
                                  "(читаются: %2)")
                    .arg(name(path), readableFormats()));
  }
  const QImageIOHandler::Transformations turn = reader.transformation();
  const bool across = turn & QImageIOHandler::TransformationRotate90;
  const QSize storedCover = across ? cover.transposed() : cover;
  if (format == "jpeg") return transformed(decodeJpeg(path, storedCover), turn);

  // PNG and SVG are read row by row into the scaled size; the rest whole.
  const QSize stored = reader.size();
  const bool scales = stored.isValid() && !storedCover.isEmpty() &&
                      reader.supportsOption(QImageIOHandler::ScaledSize);
  if (scales)
    reader.setScaledSize(scaledFor(stored, storedCover));
  else if (stored.isValid() && qint64(stored.width()) * stored.height() * 4 > kMaxDecodeBytes)
    throw Error(QString::fromUtf8("картинка «%1» размером %2×%3 слишком велика для формата %4; "
                                  "сохраните её в JPEG или PNG (они читаются любого размера) или уменьшите")
                    .arg(name(path))
                    .arg(stored.width())
                    .arg(stored.height())
                    .arg(QString::fromLatin1(format).toUpper()));
  reader.setAllocationLimit(int(kMaxDecodeBytes >> 20));
  reader.setAutoTransform(true);  // photos from a phone stand up as taken
  const QImage::Format layout = reader.imageFormat();
  QImage img = reader.read();
  if (img.isNull() && stored.isValid() && wholeBytes(stored, layout) > kMaxDecodeBytes)
    // Qt reads some pictures whole before it scales them (interlaced
    // PNG, 16 bits a channel), and refuses those over its limit.
    throw Error(QString::fromUtf8("картинка «%1» размером %2×%3 слишком велика: чтобы её прочитать, нужно "
                                  "больше %4 МиБ памяти; уменьшите её или сохраните в JPEG")
                    .arg(name(path), QString::number(stored.width()), QString::number(stored.height()),
                         QString::number(kMaxDecodeBytes >> 20)));
  if (img.isNull())
    throw Error(QString::fromUtf8("картинка «%1» повреждена или не читается (%2)")
                    .arg(name(path), reader.errorString()));
  if (cutOff(format, path))
    throw Error(QString::fromUtf8("картинка «%1» повреждена или обрезана").arg(name(path)));
  return img;
}

}  // namespace pack
