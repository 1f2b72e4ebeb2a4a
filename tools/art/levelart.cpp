#include "tools/art/levelart.h"

#include "tools/art/backgrounds.h"
#include "tools/art/cards.h"

namespace art {

LevelArt makeLevelArt(const Theme& theme) {
  LevelArt a;
  for (int i = 0; i < theme.emoji.size(); ++i) a.faces.push_back(drawFace(theme, i));
  a.back = drawBack(theme);
  a.board = drawBoardBackground(theme);
  a.result = drawResultBackground(theme);
  return a;
}

}  // namespace art
