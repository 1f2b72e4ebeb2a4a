#pragma once
// The two window backgrounds: the board ("backfon1") and the result
// window ("backfon2"). Both are shaped windows (see shaped.h) and carry
// the game's labels, so the places of those labels are kept calm and dark
// enough for cream, white, teal, yellow and red text, and light where the
// navy title and the teal message sit.
#include <QImage>
#include <QSize>

#include "board/layout.h"
#include "format/entries.h"
#include "tools/art/theme.h"

namespace art {

inline constexpr QSize kBoardSize = format::backgroundSize(format::Window::Board, format::kStandard);
inline constexpr QSize kResultSize = format::backgroundSize(format::Window::Result, format::kStandard);

// For the set `density`: at its scale times the window's size, each drawn
// afresh at that size.
QImage drawBoardBackground(const Theme& theme, format::Density density = format::kStandard);
QImage drawResultBackground(const Theme& theme, format::Density density = format::kStandard);

// Where the board puts tile n (1..36).
using layout::tileRect;

}  // namespace art
