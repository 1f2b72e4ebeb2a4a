#pragma once
// A start that ends on a missing or damaged file. The player reads the box;
// whoever started the game, a script or a launcher, gets a non-zero exit and
// reads on stderr the folders the game looked in.
#include <QString>

namespace board {

// A file missing from the working folder.
void missing(const QString& message);
// A pack found but unreadable: the folders packs are looked for in.
void damaged(const QString& message);

}  // namespace board
