#pragma once
// The 36 tiles, 4 rows of 9, as plain data painted by the board. A tile's
// picture is stretched to its rectangle, without smoothing where its set
// matches the screen's pixels (format/density.h), smoothly where it does
// not; a negative width
// runs the rectangle leftwards from the left edge and mirrors the picture.
// Each change repaints the tile's old and new areas at once.
#include <QPoint>
#include <QRect>
#include <array>

#include "board/layout.h"
#include "media/picture.h"
#include "rules/figures.h"

class QPainter;
class QWidget;

namespace board {

inline constexpr int kTileWidth = layout::kTileSize.width();
inline constexpr int kTileHeight = layout::kTileSize.height();

struct Tile {
  int left = 0, top = 0, width = kTileWidth, height = kTileHeight;
  media::Picture picture;
  bool enabled = false;

  // The area the picture covers, whatever the sign of the width.
  QRect drawnRect() const;
  bool takesPress(QPoint p) const;
};

// Where tile n (1 … 36) stands when laid out.
QRect layoutRect(int n);

// The keyboard's ring around tile n's place: it lies in the gap round the
// tile and is drawn under the tiles, so no tile's pixels ever change.
QRect ringRect(int n);
void drawRing(QPainter& painter, int n);

class Tiles {
 public:
  // Repaints go to `surface` (the board); none without one.
  explicit Tiles(QWidget* surface = nullptr);

  const Tile& operator[](int n) const { return tiles_[n - 1]; }

  // Left, top, width and height change together, so no half-made step is drawn.
  void move(int n, int dLeft, int dTop, int dWidth, int dHeight);
  void setPicture(int n, const media::Picture& picture);
  void setEnabled(int n, bool on);

  // The topmost enabled tile with positive width and height under `p`, or 0.
  int tileAt(QPoint p) const;

  // Whether tile n has anything to draw inside `exposed`.
  bool shows(int n, const QRect& exposed) const;
  // Draws tile n; throws when its picture cannot be decoded.
  void draw(QPainter& painter, int n) const;

 private:
  void repaint(const QRect& area) const;

  QWidget* surface_;
  std::array<Tile, rules::kTiles> tiles_;
};

}  // namespace board

namespace media { class Pack; }

namespace board {

// Lays the back ("rub", from the pictures of `density`) on tiles 1 … 36, one
// after another.
void layBacks(Tiles& tiles, const media::Pack& pack, format::Density density = format::kStandard);
// Lets every tile take presses.
void enableTiles(Tiles& tiles);

}  // namespace board
