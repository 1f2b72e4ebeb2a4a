#pragma once
// Where everything stands on the two windows, in the game's pixels: the
// window sizes, the tile grid and the label boxes. The windows, the art
// generator and the benchmarks all place by this one header; only the
// tests keep figures of their own, to check it.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "format/entries.h"
#include "rules/figures.h"

namespace layout {

// Each window is exactly as large as its background (backfon1, backfon2).
inline constexpr QSize kBoardSize = format::backgroundSize(format::Window::Board, format::kStandard);
inline constexpr QSize kResultSize = format::backgroundSize(format::Window::Result, format::kStandard);

// The tiles: 4 rows of 9, numbered left to right from the top row, with
// 15 px between neighbours.
inline constexpr int kColumns = 9;
inline constexpr int kRows = 4;
inline constexpr QSize kTileSize = format::tileSize(format::kStandard);
inline constexpr QPoint kGridOrigin(16, 16);
inline constexpr QPoint kTilePitch(88, 136);
static_assert(kColumns * kRows == rules::kTiles);

// Where tile n (1 … 36) stands when laid out.
constexpr QRect tileRect(int n) {
  const int row = (n - 1) / kColumns, column = (n - 1) % kColumns;
  return {kGridOrigin.x() + kTilePitch.x() * column, kGridOrigin.y() + kTilePitch.y() * row,
          kTileSize.width(), kTileSize.height()};
}

// The board's labels, by their top-left corners; they size to their text.
inline constexpr QPoint kClockLabel(8, 560);
inline constexpr QPoint kInstructionLabel(128, 560);
inline constexpr QPoint kVersionLabel(721, 573);
// What the instruction line's text can cover: one line from its corner,
// clear of the version label.
inline constexpr QRect kInstructionLine(kInstructionLabel, QSize(584, 22));

// The result window's labels; the title and the verdict keep fixed boxes.
inline constexpr QRect kResultTitle(QPoint(144, 16), QSize(105, 23));
inline constexpr QPoint kTurnsLabel(24, 56);
inline constexpr QPoint kTimeLabel(24, 80);
inline constexpr QRect kVerdictBox(QPoint(24, 104), QSize(353, 49));
inline constexpr QPoint kQuitLink(112, 181);
inline constexpr QPoint kPlayAgainLink(195, 181);

}  // namespace layout
