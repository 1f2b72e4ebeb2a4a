#pragma once
// All pictures of one level, made in memory.
#include <QImage>
#include <vector>

#include "format/entries.h"
#include "tools/art/theme.h"

namespace art {

struct LevelArt {
  std::vector<QImage> faces;  // 18
  QImage back, board, result;
};

// Every picture of the set `density`, each drawn at that set's size.
LevelArt makeLevelArt(const Theme& theme, format::Density density = format::kStandard);

}  // namespace art
