// The figures beside the chart: counts, bests, both ends of the record, and
// the moving average the chart's lines follow.
#include "progress/stats.h"

#include <gtest/gtest.h>

namespace {

using progress::Game;

// Games of `level` with these points; each took `points` seconds so the
// best time is easy to see, and found all pairs unless points are 1.
std::vector<Game> games(std::initializer_list<std::pair<int, int>> levelAndPoints) {
  std::vector<Game> out;
  for (auto [level, points] : levelAndPoints)
    out.push_back({QStringLiteral("2026-12-16T18:05:00Z"),
                   level,
                   300 - points,
                   40,
                   points == 1 ? 7 : 18,
                   points,
                   {}});
  return out;
}

TEST(Summary, CountsAndBestsPerLevel) {
  const auto record = games({{1, 50}, {2, 120}, {1, 130}, {1, 1}, {2, 80}});
  const auto one = progress::summarise(record, 1), two = progress::summarise(record, 2);
  EXPECT_EQ(one.games, 3);
  EXPECT_EQ(one.bestPoints, 130);
  EXPECT_EQ(one.bestSeconds, 170);
  EXPECT_EQ(two.games, 2);
  EXPECT_EQ(two.bestPoints, 120);
  EXPECT_EQ(two.bestSeconds, 180);
  EXPECT_EQ(progress::summarise({}, 1).games, 0);
}

TEST(Summary, GameCutOffByTheLimitHasNoBestTime) {
  // 60 minutes and 7 pairs: the quickest game on the record, yet not a time.
  std::vector<Game> record = games({{1, 60}});
  record.push_back({QStringLiteral("2026-12-16T18:05:00Z"), 1, 10, 20, 7, 1, {}});
  EXPECT_EQ(progress::summarise(record, 1).bestSeconds, 240);
  EXPECT_EQ(progress::summarise(games({{2, 1}}), 2).bestSeconds, -1);
}

TEST(Summary, FirstTenAgainstLastTen) {
  std::vector<Game> record;
  // 25 games on level 1 worth 1..25 points, with level 2 games between them.
  for (int i = 1; i <= 25; ++i) {
    record.push_back(games({{1, i}})[0]);
    record.push_back(games({{2, 200}})[0]);
  }
  const auto s = progress::summarise(record, 1);
  EXPECT_DOUBLE_EQ(s.firstTen, 5.5);  // 1..10
  EXPECT_DOUBLE_EQ(s.lastTen, 20.5);  // 16..25
  const auto few = progress::summarise(games({{1, 10}, {1, 20}, {1, 60}}), 1);
  EXPECT_DOUBLE_EQ(few.firstTen, 30);
  EXPECT_DOUBLE_EQ(few.lastTen, 30);
}

TEST(MovingAverage, MeanOfTheLevelsLastTenGames) {
  std::vector<Game> record;
  for (int i = 1; i <= 12; ++i) {
    record.push_back(games({{1, i * 10}})[0]);
    record.push_back(games({{2, 7}})[0]);  // the other level never counts
  }
  const std::vector<double> mean = progress::movingAverage(record, 1);
  ASSERT_EQ(mean.size(), 12u);
  EXPECT_DOUBLE_EQ(mean[0], 10);
  EXPECT_DOUBLE_EQ(mean[1], 15);
  EXPECT_DOUBLE_EQ(mean[9], 55);   // 10..100
  EXPECT_DOUBLE_EQ(mean[10], 65);  // 20..110
  EXPECT_DOUBLE_EQ(mean[11], 75);  // 30..120
  EXPECT_TRUE(progress::movingAverage(record, 3).empty());
}

}  // namespace
