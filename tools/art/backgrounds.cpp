/*
 * Paints the two window backgrounds in window units on key-coloured canvases enlarged by the
 * density's scale. In both, paintRim fills the outline and returns the path inside its dark line,
 * which then clips the panels painted within. Once the painters are closed, sealOutline gets the
 * finished picture with the same outline, and requireKeyAt is given points outside the rounded
 * corners. These last steps and the grain address the image itself, so their points and areas are
 * converted to device pixels first.
 */
#include "tools/art/backgrounds.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/art/emoji.h"
#include "tools/art/grain.h"
#include "tools/art/shaped.h"

namespace art {

namespace {

QPainterPath roundedPath(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// The outer rim: hard edge against the key colour, a dark line, then a
// bevelled metal frame. Returns the path inside the dark line.
QPainterPath paintRim(QPainter& p, QSize size, double radius, const Theme& t) {
  // The whole shape is filled with the dark colour and the metal frame laid over it 2 units
  // further in, so what stays visible of the first fill is the dark line.
  const QPainterPath outline = roundedPath(QRectF(QPointF(0, 0), size), radius);
  // Smoothing would mix the rim with the key colour along the edge and leave pixels that are
  // neither.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(t.frameDark.darker(300));
  p.drawPath(outline);

  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2);
  // The radius shrinks by the same 2 units as the rectangle, which keeps the line equally wide
  // round the corners.
  const QPainterPath frame = roundedPath(inner, radius - 2);
  QLinearGradient metal(0, 0, size.width() * 0.3, size.height());
  metal.setColorAt(0, t.frameLight);
  metal.setColorAt(0.45, t.frameDark);
  metal.setColorAt(0.55, t.frameLight.darker(110));
  metal.setColorAt(1, t.frameDark);
  p.setBrush(metal);
  p.drawPath(frame);
  return frame;
}

// Both colours are translucent, so the felt and its grain show through the hollows; the slots have
// to be painted after them.
void paintSlots(QPainter& p, const Theme& t) {
  QColor hollow = t.feltEdge.darker(150);
  hollow.setAlpha(90);
  QColor lip = t.feltCentre.lighter(140);
  lip.setAlpha(70);
  for (int n = 1; n <= 36; ++n) {
    // Half a unit inwards puts the middle of the 1-unit pen inside the tile's edge, so the stroke
    // covers the outermost unit and doesn't spill out of the tile's place.
    const QRectF r = QRectF(tileRect(n)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(lip, 1));
    p.setBrush(hollow);
    p.drawRoundedRect(r, 7, 7);
  }
}

void paintFelt(QPainter& p, const QRectF& area, const Theme& t) {
  // The radius is 0.6 of the width, a little more than the half width, so the edge colour is
  // reached only towards the corners.
  QRadialGradient felt(area.center(), area.width() * 0.6);
  felt.setColorAt(0, t.feltCentre);
  felt.setColorAt(1, t.feltEdge);
  p.setPen(QPen(t.frameDark.darker(200), 1.5));
  p.setBrush(felt);
  p.drawRoundedRect(area, 16, 16);
}

// The window's pixels `area` covers in a picture of `scale` pixels to each.
QRect devicePixels(QRect area, int scale) { return QRect(area.topLeft() * scale, area.size() * scale); }

// Gives the first pixel of the block a window unit covers: (5, 7) at scale 2 becomes (10, 14).
QPoint devicePoint(QPoint at, int scale) { return at * scale; }

}  // namespace

QImage drawBoardBackground(const Theme& t, format::Density density) {
  const int scale = density.scale;
  QImage img = keyCanvas(kBoardSize, scale);
  const double w = kBoardSize.width();
  const QRectF felt(8, 8, w - 16, 542);
  {
    QPainter p(&img);
    const QPainterPath frame = paintRim(p, kBoardSize, 24, t);
    p.setClipPath(frame);

    paintFelt(p, felt, t);
  }
  // Applied between the two painters, so it lies over the felt but under the slots. The area stays
  // 2 units inside the felt to spare its dark border; at scale 2 it starts at pixel (20, 20) and
  // is 1076 pixels high. The level goes into the seed, so each level has a seed of its own.
  addGrain(img, devicePixels(felt.toAlignedRect().adjusted(2, 2, -2, -2), scale), 4,
           0x7131u + unsigned(t.level));
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A new painter starts without hints or clip. This is the same shape paintRim returned, 2
    // units in with radius 24 - 2, and has to change along with it.
    p.setClipPath(roundedPath(QRectF(QPointF(0, 0), kBoardSize).adjusted(2, 2, -2, -2), 22));
    paintSlots(p, t);

    // The strip under the labels: dark and plain so cream, white and teal
    // text all read on it.
    const QRectF strip(5, 554, w - 10, 38);
    QLinearGradient shade(0, strip.top(), 0, strip.bottom());
    shade.setColorAt(0, t.stripEdge);
    shade.setColorAt(0.3, t.strip);
    shade.setColorAt(1, t.strip);
    p.setPen(QPen(t.frameDark.darker(200), 1));
    p.setBrush(shade);
    p.drawRoundedRect(strip, 10, 10);
  }
  sealOutline(img, roundedPath(QRectF(QPointF(0, 0), kBoardSize), 24));
  // With radius 24 the corner's centre is 24 units in from both edges, so this point is about 27
  // from it and outside the outline.
  requireKeyAt(img, devicePoint(QPoint(5, kBoardSize.height() - 5), scale), "backfon1");
  return img;
}

QImage drawResultBackground(const Theme& t, format::Density density) {
  const int scale = density.scale;
  QImage img = keyCanvas(kResultSize, scale);
  const double w = kResultSize.width(), h = kResultSize.height();
  {
    QPainter p(&img);
    const QPainterPath frame = paintRim(p, kResultSize, 20, t);
    p.setClipPath(frame);

    const QRectF panel(6, 6, w - 12, h - 12);
    QLinearGradient fill(0, panel.top(), 0, panel.bottom());
    fill.setColorAt(0, t.panelTop);
    fill.setColorAt(0.55, t.panelBottom);
    fill.setColorAt(1, t.panelBottom);
    p.setPen(QPen(t.frameDark.darker(200), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(panel, 15, 15);

    // Faint rays from behind the title, kept away from the text below.
    p.save();
    // Leaves a band 40 units high, from 6 to 46, which ends just under the plaque. It replaces the
    // frame's clip until restore() brings that back.
    p.setClipRect(panel.adjusted(0, 0, 0, -(h - 52)));
    QColor ray = t.plaque;
    ray.setAlpha(22);
    p.setPen(Qt::NoPen);
    p.setBrush(ray);
    const QPointF sun(w / 2, 27);
    for (int i = 0; i < 12; ++i) {
      // Twelve wedges 30 degrees apart, each 7.5 wide: the first runs from 7.5 to 15 degrees.
      // Their length of 400 is cut by the clip.
      const double a = M_PI * (i + 0.25) / 6.0, b = a + M_PI / 24;
      QPolygonF wedge;
      wedge << sun << sun + QPointF(std::cos(a), std::sin(a)) * 400
            << sun + QPointF(std::cos(b), std::sin(b)) * 400;
      p.drawPolygon(wedge);
    }
    p.restore();

    // Title plaque for the navy "Результат".
    const QRectF plaque(112, 9, 172, 36);
    QLinearGradient cream(0, plaque.top(), 0, plaque.bottom());
    cream.setColorAt(0, t.plaque.lighter(104));
    cream.setColorAt(1, t.plaque.darker(104));
    p.setPen(QPen(t.plaqueEdge, 1.5));
    p.setBrush(cream);
    p.drawRoundedRect(plaque, 10, 10);
    p.setPen(QPen(t.plaqueEdge.lighter(120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plaque.adjusted(3, 3, -3, -3), 7, 7);

    // Sparkles either side of the title.
    const QImage sparkle = emojiImage(QString::fromUcs4(U"\u2728", 1), 26, scale);
    // The plaque spans 112 to 284, so the 26-unit sparkles sit at 76 and 294, each leaving a gap
    // of 10; the right one is mirrored to match.
    p.drawImage(QPointF(plaque.left() - 36, 14), sparkle);
    p.drawImage(QPointF(plaque.right() + 10, 14), sparkle.mirrored(true, false));

    // Light card under the teal message box.
    const QRectF inset(18, 99, w - 31, 59);
    p.setPen(QPen(t.plaqueEdge, 1.2));
    p.setBrush(t.inset);
    p.drawRoundedRect(inset, 8, 8);

    // A thin rule above the two links.
    QColor rule = t.plaqueEdge;
    rule.setAlpha(120);
    p.setPen(QPen(rule, 1));
    // On the half unit, the 1-unit pen fills exactly the row from 171 to 172 instead of smearing
    // over two.
    p.drawLine(QPointF(40, 171.5), QPointF(w - 40, 171.5));
  }
  sealOutline(img, roundedPath(QRectF(QPointF(0, 0), kResultSize), 20));
  // Radius 20 here: the two points lie about 21 and 25 units from the corner's centre, both
  // outside the outline.
  requireKeyAt(img, devicePoint(QPoint(5, kResultSize.height() - 5), scale), "backfon2");
  requireKeyAt(img, devicePoint(QPoint(2, kResultSize.height() - 2), scale), "backfon2");
  return img;
}

}  // namespace art
