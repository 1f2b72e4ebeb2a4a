/*
 * Turns a piece of text into a square picture: it is drawn with the colour emoji font on an
 * oversized transparent canvas, cropped to the pixels that show, then scaled and centred in the
 * box. The font's family name is looked up once and kept for later calls. A missing font or an
 * empty drawing ends in std::runtime_error, not in a blank picture.
 */
#include "tools/art/emoji.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <stdexcept>

namespace art {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kFamily = "Noto Color Emoji";
// The font's only bitmap strike; drawing there avoids a first, rough scaling.
constexpr int kStrike = 109;

const QString& family() {
  static const QString name = [] {
    if (QFontDatabase::families().contains(QLatin1String(kFamily))) return QString(kFamily);
    // Not known to fontconfig (a bare container): take the file itself.
    const int id = QFontDatabase::addApplicationFont(QString(kFontFile));
    // A failed load gives id -1, for which Qt lists no families, so the check below covers that
    // too.
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty())
      throw std::runtime_error("the Noto Color Emoji font is not installed (fonts-noto-color-emoji)");
    return names.front();
  }();
  return name;
}

// Grows a box around the visible pixels. It starts inside out, so right is still -1 if nothing
// shows.
QRect visibleRect(const QImage& img) {
  int left = img.width(), top = img.height(), right = -1, bottom = -1;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(line[x]) < 8) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QImage emojiImage(const QString& text, int logicalBox, int scale) {
  const int box = logicalBox * scale;
  QFont font(family());
  font.setPixelSize(kStrike);
  // Without this, Qt could take a missing glyph from another font and the empty check would not
  // notice.
  font.setStyleStrategy(QFont::NoFontMerging);

  const int canvas = kStrike * 2;
  QImage big(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::transparent);
  {
    QPainter p(&big);
    p.setFont(font);
    p.drawText(big.rect(), Qt::AlignCenter, text);
  }
  const QRect seen = visibleRect(big);
  if (seen.isEmpty())
    throw std::runtime_error("emoji U+" + QString::number(text.toUcs4().value(0), 16).toStdString() +
                             " drew nothing");

  // A 120 by 90 crop in a box of 60 becomes 60 by 45, then sits 7 pixels down.
  const QImage glyph = big.copy(seen).scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage out(box, box, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    p.drawImage((box - glyph.width()) / 2, (box - glyph.height()) / 2, glyph);
  }
  // Set after painting, since the centring above counts in real pixels.
  out.setDevicePixelRatio(scale);
  return out;
}

}  // namespace art
