/*
 * Paints a playing card in layers: rim over the whole size, shaded body, then the fine line.
 * cardWindow derives from the body's rectangle, so line and picture area move with it.
 */
#include "tools/art/card.h"

#include <QLinearGradient>
#include <QPainter>

namespace art {

CardColours creamCard() {
  return {QColor(214, 196, 160), QColor(255, 252, 241), QColor(246, 235, 208),
          QColor(206, 170, 104)};
}

namespace {

QRectF body(QSize size) { return QRectF(1.5, 1.5, size.width() - 3.0, size.height() - 3.0); }

}  // namespace

QRectF cardWindow(QSize size) { return body(size).adjusted(3, 3, -3, -3); }

void paintCardLine(QPainter& p, const CardColours& c, QSize size) {
  QColor line = c.line;
  line.setAlpha(150);
  p.setPen(QPen(line, 1));
  // Without this the brush left by paintCard would fill the window and hide a picture already
  // there.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(cardWindow(size), kCardWindowRadius, kCardWindowRadius);
}

void paintCard(QPainter& p, const CardColours& c, QSize size, bool withLine) {
  p.fillRect(QRect(QPoint(0, 0), size), c.rim);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0, c.top);
  fill.setColorAt(1, c.bottom);
  p.setPen(QPen(c.rim.darker(115), 1));
  p.setBrush(fill);
  p.drawRoundedRect(body(size), 7, 7);
  if (withLine) paintCardLine(p, c, size);
}

}  // namespace art
