#pragma once
// Pictures for a person to look at: every face and back of a level, and
// both windows as the game would show them, with sample label texts in the
// label fonts and colours and the cut-out parts shown as a desktop pattern.
#include <QString>

#include "tools/art/levelart.h"

namespace art {

// Writes faces-levelN.png, board-levelN.png and result-levelN.png into `dir`.
void writePreviews(const QString& dir, int level, const LevelArt& art);

}  // namespace art
