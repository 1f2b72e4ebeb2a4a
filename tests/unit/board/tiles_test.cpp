// The tiles as plain data: where they stand, which one a press reaches, and
// what a tile looks like when drawn at any width.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include "board/tiles.h"

namespace {

using board::Tiles;

TEST(Tiles, StandInFourRowsOfNineFifteenPixelsApart) {
  EXPECT_EQ(board::layoutRect(1), QRect(16, 16, 73, 121));
  EXPECT_EQ(board::layoutRect(9), QRect(16 + 8 * 88, 16, 73, 121));
  EXPECT_EQ(board::layoutRect(10), QRect(16, 152, 73, 121));
  EXPECT_EQ(board::layoutRect(36), QRect(16 + 8 * 88, 16 + 3 * 136, 73, 121));
  EXPECT_EQ(board::layoutRect(2).left() - board::layoutRect(1).right() - 1, 15);
  EXPECT_EQ(board::layoutRect(10).top() - board::layoutRect(1).bottom() - 1, 15);
}

TEST(Tiles, APressReachesTheTopmostEnabledFaceDownTileUnderIt) {
  Tiles tiles;
  for (int n = 1; n <= 36; ++n) tiles.setEnabled(n, true);
  tiles.setEnabled(3, false);
  tiles.move(4, 72, 0, -144, 0);  // face up: width -71
  tiles.move(5, 8, 0, -16, 0);    // turning, still positive
  tiles.move(10, 60, 0, 0, 0);    // overlaps tile 11
  const struct {
    QPoint at;
    int tile;
  } cases[] = {
      {{16, 16}, 1},    {{88, 136}, 1},                            // both corners of the cell
      {{89, 16}, 0},    {{16, 137}, 0},    {{95, 60}, 0},          // past the edges, the gap
      {{200, 60}, 0},                                              // disabled
      {{300, 60}, 0},   {{290, 60}, 0},                            // face up
      {{369, 60}, 0},   {{376, 60}, 5},                            // narrowed while turning
      {{110, 200}, 11}, {{80, 200}, 10},                           // overlap: the higher wins
  };
  for (const auto& c : cases) EXPECT_EQ(tiles.tileAt(c.at), c.tile) << c.at.x() << "," << c.at.y();
}

QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 100);
  return bytes;
}

// A face-up tile shows its face mirrored over x + 1 … x + 71 of its cell.
TEST(Tiles, FaceUpTileDrawsItsFaceMirroredInsideItsCell) {
  QImage art(71, 121, QImage::Format_RGB32);
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 71; ++x) art.setPixel(x, y, qRgb(x * 3, y * 2, x < 35 ? 250 : 0));
  const media::Picture picture(jpegOf(art));
  const QImage face = picture.image();

  Tiles tiles;
  tiles.setPicture(1, picture);
  for (int i = 0; i < 9; ++i) tiles.move(1, 8, 0, -16, 0);
  ASSERT_EQ(tiles[1].width, -71);

  QImage board(809, 597, QImage::Format_RGB32);
  board.fill(Qt::black);
  QPainter painter(&board);
  tiles.draw(painter, 1);
  painter.end();

  const int x = 16, top = 16;
  for (int j = 0; j < 121; ++j) {
    ASSERT_EQ(board.pixel(x, top + j), qRgb(0, 0, 0)) << "left of the face, row " << j;
    ASSERT_EQ(board.pixel(x + 72, top + j), qRgb(0, 0, 0)) << "right of the face, row " << j;
    for (int i = 0; i < 71; ++i)
      ASSERT_EQ(board.pixel(x + 1 + i, top + j), face.pixel(70 - i, j)) << i << "," << j;
  }
}

TEST(Tiles, ZeroWidthDrawsNothingAndATurnUpAndBackRestoresTheTile) {
  Tiles tiles;
  const QImage black(73, 121, QImage::Format_RGB32);
  tiles.setPicture(7, media::Picture(jpegOf(black)));
  const board::Tile before = tiles[7];
  for (int i = 0; i < 9; ++i) tiles.move(7, 8, 0, -16, 0);
  for (int i = 0; i < 9; ++i) tiles.move(7, -8, 0, 16, 0);
  EXPECT_EQ(tiles[7].left, before.left);
  EXPECT_EQ(tiles[7].top, before.top);
  EXPECT_EQ(tiles[7].width, before.width);
  EXPECT_EQ(tiles[7].height, before.height);

  tiles.move(7, 36, 0, -73, 0);
  EXPECT_FALSE(tiles.shows(7, QRect(0, 0, 809, 597)));
}

}  // namespace
