#pragma once
// Tile pictures: the eighteen faces and the back, at the sizes the board
// shows them so nothing is stretched on screen.
#include <QImage>
#include <QSize>

#include "format/entries.h"
#include "tools/art/theme.h"

namespace art {

inline constexpr QSize kFaceSize = format::faceSize(format::kStandard);
inline constexpr QSize kBackSize = format::tileSize(format::kStandard);

// Each picture is drawn afresh for the set `density` (format/entries.h), at
// its scale times the size; its device pixel ratio says so.

// Face `index` (0..17) of the theme: its emoji on a light card.
QImage drawFace(const Theme& theme, int index, format::Density density = format::kStandard);

// The back: an ornament with no picture on it, left-right symmetric so it
// looks the same while the board flips it.
QImage drawBack(const Theme& theme, format::Density density = format::kStandard);

}  // namespace art
