/*
 * Keeps each tile's rectangle and picture, and paints them on request. Changes go through Tiles,
 * which edits the plain record and asks the surface to update the area touched; shows and draw
 * then serve the painting. The sign of the width matters throughout: a positive one can take
 * presses, a negative one is drawn mirrored and takes none.
 */
#include "board/tiles.h"

#include <QPainter>
#include <QWidget>

#include "format/density.h"
#include "media/density.h"
#include "media/pack.h"
#include "rules/timeline.h"
#include "ui/clock.h"

namespace board {

QRect Tile::drawnRect() const {
  // Tile 1 fully turned has left 88 and width -71, so it covers 71 px from x = 17, centred in its
  // place.
  return width >= 0 ? QRect(left, top, width, height) : QRect(left + width, top, -width, height);
}

bool Tile::takesPress(QPoint p) const {
  return enabled && width > 0 && height > 0 && p.x() >= left && p.x() < left + width &&
         p.y() >= top && p.y() < top + height;
}

QRect layoutRect(int n) { return layout::tileRect(n); }

// The 7 px are the stroke's full reach, 4.5 to its centre line plus half of the 5 px pen, and stay
// within the 15 px gap.
QRect ringRect(int n) { return layoutRect(n).adjusted(-7, -7, 7, 7); }

// Bright yellow reads on the green felt and the plum one alike; the dark
// edge keeps it apart from a pale face beside it.
void drawRing(QPainter& painter, int n) {
  const QRectF ring = QRectF(layoutRect(n)).adjusted(-4.5, -4.5, 4.5, 4.5);  // on pixel centres: crisp
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(40, 24, 0), 5));
  painter.drawRoundedRect(ring, 9, 9);
  painter.setPen(QPen(QColor(255, 221, 0), 3));
  painter.drawRoundedRect(ring, 9, 9);
  painter.restore();
}

Tiles::Tiles(QWidget* surface) : surface_(surface) {
  for (int n = 1; n <= rules::kTiles; ++n) {
    const QRect r = layoutRect(n);
    Tile& t = tiles_[n - 1];
    t.left = r.left();
    t.top = r.top();
  }
}

void Tiles::move(int n, int dLeft, int dTop, int dWidth, int dHeight) {
  Tile& t = tiles_[n - 1];
  const QRect before = t.drawnRect();
  t.left += dLeft;
  t.top += dTop;
  t.width += dWidth;
  t.height += dHeight;
  repaint(before.united(t.drawnRect()));
}

void Tiles::setPicture(int n, const media::Picture& picture) {
  Tile& t = tiles_[n - 1];
  t.picture = picture;
  repaint(t.drawnRect());
}

void Tiles::setEnabled(int n, bool on) { tiles_[n - 1].enabled = on; }

int Tiles::tileAt(QPoint p) const {
  // Counting down lets the higher number win where two tiles overlap.
  for (int n = rules::kTiles; n >= 1; --n)
    if (tiles_[n - 1].takesPress(p)) return n;
  return 0;
}

void Tiles::repaint(const QRect& area) const {
  // update only schedules a paint, so a change shows once events are processed.
  if (surface_ && !area.isEmpty()) surface_->update(area);
}

bool Tiles::shows(int n, const QRect& exposed) const {
  const Tile& t = tiles_[n - 1];
  return t.width != 0 && t.height > 0 && !t.picture.isNull() && t.drawnRect().intersects(exposed);
}

// Where the picture's pixels are the screen's, a nearest-neighbour stretch:
// rows and columns are dropped or repeated, as the turn always drew them.
void Tiles::draw(QPainter& painter, int n) const {
  const Tile& tile = tiles_[n - 1];
  const QImage& image = tile.picture.image();
  const QRect r = tile.drawnRect();
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        !format::drawnAtOwnSize(painter.device()->devicePixelRatioF(), tile.picture.density()));
  if (tile.width < 0) {
    // The origin moves to the right edge and x is flipped, so the picture's first column lands
    // there. QRect::right() is left + width - 1, hence the + 1.
    painter.translate(r.right() + 1, r.top());
    painter.scale(-1, 1);
    painter.drawImage(QRect(0, 0, r.width(), r.height()), image);
  } else {
    painter.drawImage(r, image);
  }
  painter.restore();
}

}  // namespace board

namespace board {

void layBacks(Tiles& tiles, const media::Pack& pack, format::Density density) {
  // Fetched once, ahead of the loop, so a failure here leaves every tile as it was.
  const media::Picture back = media::backPicture(pack, density);
  for (int n = 1; n <= rules::kTiles; ++n) {
    tiles.setPicture(n, back);
    ui::Delay(rules::kBackStepMs);
  }
}

void enableTiles(Tiles& tiles) {
  // Tiles start disabled, and tileAt passes over them until they are enabled.
  for (int n = 1; n <= rules::kTiles; ++n) tiles.setEnabled(n, true);
}

}  // namespace board
