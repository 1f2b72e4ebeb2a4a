#pragma once
// All pictures of one level, made in memory.
#include <QImage>
#include <vector>

#include "tools/art/theme.h"

namespace art {

struct LevelArt {
  std::vector<QImage> faces;  // 18
  QImage back, board, result;
};

LevelArt makeLevelArt(const Theme& theme);

}  // namespace art
