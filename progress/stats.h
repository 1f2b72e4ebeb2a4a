#pragma once
// What the progress window says of each level: how many games, the best
// points, the best time of a game with all 18 pairs, and the first ten
// games against the last ten.
#include <vector>

#include "progress/record.h"

namespace progress {

inline constexpr int kWindow = 10;  // games in the moving average and in each end of the comparison

struct LevelSummary {
  int games = 0;
  int bestPoints = 0;
  int bestSeconds = -1;  // -1: no game of this level found all 18 pairs
  double firstTen = 0;   // mean points of the first kWindow games (or fewer)
  double lastTen = 0;    // mean points of the last kWindow games (or fewer)
};

LevelSummary summarise(const std::vector<Game>& games, int level);

// For each game of `level` in order, the mean points of it and the games of
// that level before it, kWindow at most.
std::vector<double> movingAverage(const std::vector<Game>& games, int level);

}  // namespace progress
