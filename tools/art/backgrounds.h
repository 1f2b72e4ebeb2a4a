#pragma once
// The two window backgrounds: the board ("backfon1") and the result
// window ("backfon2"). Both are shaped windows (see shaped.h) and carry
// the game's labels, so the places of those labels are kept calm and dark
// enough for cream, white, teal, yellow and red text, and light where the
// navy title and the teal message sit.
#include <QImage>
#include <QSize>

#include "tools/art/theme.h"

namespace art {

inline constexpr QSize kBoardSize(809, 597);
inline constexpr QSize kResultSize(396, 216);

// At `scale` times the window's size, each drawn afresh at that size.
QImage drawBoardBackground(const Theme& theme, int scale = 1);
QImage drawResultBackground(const Theme& theme, int scale = 1);

// Where the board puts tile n (1..36).
QRect tileRect(int n);

}  // namespace art
