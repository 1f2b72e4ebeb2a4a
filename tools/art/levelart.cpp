/*
 * Collects one level's pictures from the drawing functions, with faces in the order of the theme's
 * emoji and one density for all.
 */
#include "tools/art/levelart.h"

#include "tools/art/backgrounds.h"
#include "tools/art/cards.h"

namespace art {

LevelArt makeLevelArt(const Theme& theme, format::Density density) {
  LevelArt a;
  for (int i = 0; i < theme.emoji.size(); ++i) a.faces.push_back(drawFace(theme, i, density));
  a.back = drawBack(theme, density);
  a.board = drawBoardBackground(theme, density);
  a.result = drawResultBackground(theme, density);
  return a;
}

}  // namespace art
