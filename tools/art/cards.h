#pragma once
// Tile pictures: the eighteen faces and the back, at the sizes the board
// shows them so nothing is stretched on screen.
#include <QImage>
#include <QSize>

#include "tools/art/theme.h"

namespace art {

inline constexpr QSize kFaceSize(71, 121);
inline constexpr QSize kBackSize(73, 121);

// Each picture is drawn afresh at `scale` times its size, for screens of that
// many pixels to the window's one; its device pixel ratio says so.

// Face `index` (0..17) of the theme: its emoji on a light card.
QImage drawFace(const Theme& theme, int index, int scale = 1);

// The back: an ornament with no picture on it, left-right symmetric so it
// looks the same while the board flips it.
QImage drawBack(const Theme& theme, int scale = 1);

}  // namespace art
