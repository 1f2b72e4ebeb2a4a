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

// Every picture drawn at `scale` times its size.
LevelArt makeLevelArt(const Theme& theme, int scale = 1);

}  // namespace art
