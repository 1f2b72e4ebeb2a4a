#include "tools/art/levelart.h"

#include "tools/art/backgrounds.h"
#include "tools/art/cards.h"

namespace art {

LevelArt makeLevelArt(const Theme& theme, int scale) {
  LevelArt a;
  for (int i = 0; i < theme.emoji.size(); ++i) a.faces.push_back(drawFace(theme, i, scale));
  a.back = drawBack(theme, scale);
  a.board = drawBoardBackground(theme, scale);
  a.result = drawResultBackground(theme, scale);
  return a;
}

}  // namespace art
