#pragma once
// The two window backgrounds: the board ("backfon1") and the result
// window ("backfon2"). Both are shaped windows (see shaped.h) and carry
// the game's labels, so the places of those labels are kept calm and dark
// enough for cream, white, teal, yellow and red text, and light where the
// navy title and the teal message sit.
#include <QImage>
#include <QSize>

#include "board/layout.h"
#include "tools/art/theme.h"

namespace art {

inline constexpr QSize kBoardSize = layout::kBoardSize;
inline constexpr QSize kResultSize = layout::kResultSize;

QImage drawBoardBackground(const Theme& theme);
QImage drawResultBackground(const Theme& theme);

// Where the board puts tile n (1..36).
using layout::tileRect;

}  // namespace art
