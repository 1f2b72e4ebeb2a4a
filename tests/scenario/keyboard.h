#pragma once
// Keys given to the board as the window system gives them, and the ring
// they move, as a player sees it on the board.
#include <QImage>
#include <QTest>
#include <vector>

#include "board/tiles.h"
#include "support/game.h"

namespace testing_support {

class Keyboard : public GameTest {
 protected:
  // Keys go to the board as the window system gives them; a held key sends
  // presses marked as repeats.
  void keys(std::uint32_t t, std::vector<Qt::Key> list) {
    for (Qt::Key key : list) keyAt(t, key);
  }
  void heldSpace(std::uint32_t t) {
    clock.at(t, [this] {
      qt_handleKeyEvent(boardWin->windowHandle(), QEvent::KeyPress, Qt::Key_Space, {},
                        QStringLiteral(" "), true);
    });
  }
  // The ring to tile n from wherever it is: to the top left corner, then down and right.
  void ringTo(std::uint32_t t, int n) {
    keys(t, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Home});
    for (int i = 0; i < (n - 1) / 9; ++i) keyAt(t, Qt::Key_Down);
    for (int i = 0; i < (n - 1) % 9; ++i) keyAt(t, Qt::Key_Right);
  }
  void pressGap(std::uint32_t t) { pressAt(t, {95, 60}); }

  QImage shot() const { return boardWin->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Whether (x, y) lies on a tile's place: 4 rows of 9, 73 × 121 every 88 × 136.
  static bool onTile(int x, int y) {
    return x >= 16 && y >= 16 && x < 16 + 88 * 9 && y < 16 + 136 * 4 && (x - 16) % 88 < 73 &&
           (y - 16) % 136 < 121;
  }
  // Where the board above the labels' strip shows anything but its
  // background outside the tiles.
  QRect drawnOffTiles(const QImage& s) const {
    QRect box;
    for (int y = 0; y < 554; ++y)
      for (int x = 0; x < s.width(); ++x)
        if (!onTile(x, y) && (s.pixel(x, y) & 0xFFFFFF) != (boardWin->background.pixel(x, y) & 0xFFFFFF))
          box |= QRect(x, y, 1, 1);
    return box;
  }
  // The tile a ring is drawn round: 0 for none, -1 for a mark round no one tile.
  int ringed() const {
    const QRect box = drawnOffTiles(shot());
    if (box.isEmpty()) return 0;
    for (int n = 1; n <= rules::kTiles; ++n) {
      const QRect tile = board::layoutRect(n);
      if (tile.adjusted(-8, -8, 8, 8).contains(box) && box.contains(tile.adjusted(-1, -1, 1, 1)))
        return n;
    }
    return -1;
  }
};

}  // namespace testing_support
