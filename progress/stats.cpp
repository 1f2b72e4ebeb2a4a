/*
 * Picks one level's games out of the list and works on their points in the order given, once for
 * the summary and once for the running mean.
 */
#include "progress/stats.h"

#include <algorithm>

#include "rules/figures.h"

namespace progress {

LevelSummary summarise(const std::vector<Game>& games, int level) {
  LevelSummary s;
  std::vector<int> points;
  for (const Game& g : games) {
    if (g.level != level) continue;
    points.push_back(g.points);
    s.bestPoints = std::max(s.bestPoints, g.points);
    // A game stopped by the 60-minute limit has no time to be proud of.
    if (g.pairs == rules::kPairs && (s.bestSeconds < 0 || g.seconds < s.bestSeconds))
      s.bestSeconds = g.seconds;
  }
  s.games = static_cast<int>(points.size());
  // Leaves before the means, which would divide by zero.
  if (points.empty()) return s;
  // With 4 games both means cover all 4; with 12 they cover games 1 to 10 and 3 to 12.
  const auto ends = std::min<std::size_t>(points.size(), kWindow);
  auto mean = [ends](auto from) {
    double sum = 0;
    for (std::size_t i = 0; i < ends; ++i) sum += from[static_cast<std::ptrdiff_t>(i)];
    return sum / static_cast<double>(ends);
  };
  s.firstTen = mean(points.begin());
  s.lastTen = mean(points.end() - static_cast<std::ptrdiff_t>(ends));
  return s;
}

std::vector<double> movingAverage(const std::vector<Game>& games, int level) {
  std::vector<int> points;
  for (const Game& g : games)
    if (g.level == level) points.push_back(g.points);
  std::vector<double> out(points.size());
  long sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += points[i];
    // At i = 10 the points at index 0 drop out, so the sum holds indexes 1 to 10.
    if (i >= kWindow) sum -= points[i - kWindow];
    out[i] = static_cast<double>(sum) / static_cast<double>(std::min<std::size_t>(i + 1, kWindow));
  }
  return out;
}

}  // namespace progress
