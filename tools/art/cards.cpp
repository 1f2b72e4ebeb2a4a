/*
 * Draws the tile pictures in standard-size units, on canvases whose device pixel ratio turns those
 * units into the density's pixels. A face is the shared card with one emoji used three times,
 * large in the middle and small in two corners. The back is built up from gradient, lattice,
 * borders and rosettes, each layer mirrored about the vertical middle line.
 */
#include "tools/art/cards.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "tools/art/card.h"
#include "tools/art/emoji.h"

namespace art {

namespace {

constexpr int kEmojiBox = 60;
constexpr int kPipBox = 13;

// A picture `scale` times `size` that painters draw on in the sizes above.
QImage canvas(QSize size, int scale) {
  // The pixels start out undefined and the format has no transparency, so a painter has to cover
  // the whole area first; both drawing functions begin with a fill of the full size.
  QImage img(size * scale, QImage::Format_RGB32);
  img.setDevicePixelRatio(scale);
  return img;
}

}  // namespace

QImage drawFace(const Theme& theme, int index, format::Density density) {
  const int scale = density.scale;
  QImage img = canvas(kFaceSize, scale);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  paintCard(p, {theme.cardRim, theme.cardTop, theme.cardBottom, theme.cardLine}, kFaceSize);

  // `index` must lie within the theme's emoji list; nothing here clamps it.
  const QString& emoji = theme.emoji.at(index);
  const QPointF centre(kFaceSize.width() / 2.0, kFaceSize.height() / 2.0);

  // A soft shadow grounds the picture on the card.
  QRadialGradient shade(centre + QPointF(0, 30), 28);
  shade.setColorAt(0, QColor(0, 0, 0, 46));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawEllipse(centre + QPointF(0, 30), 28, 7);

  const QImage big = emojiImage(emoji, kEmojiBox, scale);
  // The picture's foot comes out 29 units below the centre, so it stands on the shadow centred at
  // 30, which is why the shadow is painted first.
  p.drawImage(QPointF(centre.x() - kEmojiBox / 2.0, centre.y() - kEmojiBox / 2.0 - 1), big);

  // Corner pips, the lower one upside down as on a real card.
  const QImage pip = emojiImage(emoji, kPipBox, scale);
  p.drawImage(QPoint(6, 7), pip);
  p.save();
  // The origin moves to the mirrored corner and the half turn makes the pip grow up and left from
  // it, so it ends 6 and 7 units from the edges like the first one.
  p.translate(kFaceSize.width() - 6, kFaceSize.height() - 7);
  p.rotate(180);
  p.drawImage(QPoint(0, 0), pip);
  p.restore();
  return img;
}

namespace {

// One petal of the rosette: a pointed leaf from the centre outwards.
QPainterPath petal(double length, double width) {
  // Points up, as y grows downwards. `width` places the curve's control points, so the leaf bulges
  // to only about 0.6 of it on each side.
  QPainterPath path;
  path.moveTo(0, 0);
  path.cubicTo(width, -length * 0.3, width * 0.6, -length * 0.8, 0, -length);
  path.cubicTo(-width * 0.6, -length * 0.8, -width, -length * 0.3, 0, 0);
  return path;
}

// Works around its own origin and restores the painter at the end, so calls don't disturb each
// other. The halo reaches 1.5 times `radius`, which callers need to allow for: 27 units for a
// radius of 18.
void rosette(QPainter& p, QPointF at, double radius, int petals, const QColor& gold,
             const QColor& glow) {
  p.save();
  p.translate(at);
  QRadialGradient halo(QPointF(0, 0), radius * 1.5);
  QColor soft = glow;
  soft.setAlpha(90);
  halo.setColorAt(0, soft);
  soft.setAlpha(0);
  halo.setColorAt(1, soft);
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawEllipse(QPointF(0, 0), radius * 1.5, radius * 1.5);

  p.setPen(QPen(gold.darker(150), 0.8));
  p.setBrush(gold);
  const QPainterPath leaf = petal(radius, radius * 0.32);
  for (int i = 0; i < petals; ++i) {
    // Each petal turns from the upright position, 45 degrees apart for eight; without save and
    // restore the angles would add up.
    p.save();
    p.rotate(360.0 * i / petals);
    p.drawPath(leaf);
    p.restore();
  }
  p.setBrush(glow.lighter(130));
  p.drawEllipse(QPointF(0, 0), radius * 0.22, radius * 0.22);
  p.restore();
}

}  // namespace

QImage drawBack(const Theme& t, format::Density density) {
  const int scale = density.scale;
  const QSize size = kBackSize;
  const double w = size.width(), h = size.height();
  QImage img = canvas(size, scale);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);

  p.fillRect(QRect(QPoint(0, 0), size), t.backDark.darker(140));
  QRadialGradient base(QPointF(w / 2, h / 2), h * 0.62);
  base.setColorAt(0, t.backLight);
  base.setColorAt(1, t.backDark);
  const QRectF body(1.5, 1.5, w - 3, h - 3);
  p.setPen(QPen(t.ornament.darker(160), 1));
  p.setBrush(base);
  p.drawRoundedRect(body, 7, 7);

  // A lattice of diamonds, centred so that mirroring changes nothing.
  const QRectF field = body.adjusted(5, 5, -5, -5);
  // Limits the clip to the lattice. Left on, it would cut off the outer half of the border stroked
  // along the same edge.
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(field, 4, 4);
  p.setClipPath(clip);
  QColor lattice = t.ornament;
  lattice.setAlpha(70);
  p.setPen(QPen(lattice, 1));
  const double step = 12;
  // A line crosses h units sideways on its way down, so they start at -h to fill the lower corners
  // as well.
  for (double k = -h; k < w + h; k += step) {
    // This comes to k itself; the symmetry is made by the second line, which starts at w - x0 and
    // leans the other way.
    const double x0 = w / 2 + (k - w / 2);
    p.drawLine(QPointF(x0, 0), QPointF(x0 + h, h));
    p.drawLine(QPointF(w - x0, 0), QPointF(w - x0 - h, h));
  }
  p.restore();

  // Double gold border.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(t.ornament, 1.4));
  p.drawRoundedRect(field, 4, 4);
  QColor thin = t.ornament;
  thin.setAlpha(140);
  p.setPen(QPen(thin, 0.8));
  p.drawRoundedRect(field.adjusted(3, 3, -3, -3), 3, 3);

  // Medallion in the middle and small ones at the ends.
  const QPointF mid(w / 2, h / 2);
  p.setPen(QPen(t.ornament, 1.2));
  QColor ring = t.backDark;
  // Not quite opaque, so the lattice stays faintly visible behind the medallion.
  ring.setAlpha(200);
  p.setBrush(ring);
  p.drawEllipse(mid, 22, 22);
  rosette(p, mid, 18, 8, t.ornament, t.ornamentGlow);
  rosette(p, QPointF(w / 2, 20), 8, 6, t.ornament, t.ornamentGlow);
  rosette(p, QPointF(w / 2, h - 20), 8, 6, t.ornament, t.ornamentGlow);
  return img;
}

}  // namespace art
