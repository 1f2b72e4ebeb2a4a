// The chart from small records: where each game's dot and each level's
// average land, that crowded records draw no more than the chart's pixels,
// and what the painted picture shows at those places.
#include "progress/chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/look.h"

namespace {

using progress::Game;

std::vector<Game> record(std::initializer_list<std::pair<int, int>> levelAndPoints) {
  std::vector<Game> out;
  for (auto [level, points] : levelAndPoints)
    out.push_back({QStringLiteral("2026-12-16T18:05:00Z"), level, 100, 40, 18, points, {}});
  return out;
}

// 200 pixels of travel each way once the dots' radius and the frame's line
// are kept clear of the edges: game i of three at x = 14 + 100 i, p points
// at y = 224 - p.
const QRect kPlot(10, 20, 209, 209);

std::vector<QPoint> dots(const progress::Chart& c, int level) {
  for (const auto& s : c.series)
    if (s.level == level) return s.dots;
  return {};
}
QPolygon average(const progress::Chart& c, int level) {
  for (const auto& s : c.series)
    if (s.level == level) return s.average;
  return {};
}

TEST(ChartLayout, GamesInOrderLeftToRightPointsUpwards) {
  const auto chart = progress::layoutChart(record({{1, 50}, {2, 100}, {1, 200}}), kPlot);
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(dots(chart, 1), (std::vector<QPoint>{{14, 174}, {214, 24}}));
  EXPECT_EQ(dots(chart, 2), (std::vector<QPoint>{{114, 124}}));
  // Level 1's line: 50, then the mean of 50 and 200.
  EXPECT_EQ(average(chart, 1), QPolygon({QPoint(14, 174), QPoint(214, 99)}));
  EXPECT_EQ(average(chart, 2), QPolygon({QPoint(114, 124)}));
}

TEST(ChartLayout, OneGameSitsInTheMiddleAndNoGameDrawsNoSeries) {
  const auto one = progress::layoutChart(record({{2, 1}}), kPlot);
  ASSERT_EQ(one.series.size(), 1u);
  EXPECT_EQ(one.series[0].level, 2);
  EXPECT_EQ(dots(one, 2), (std::vector<QPoint>{{kPlot.center().x(), 223}}));
  EXPECT_TRUE(progress::layoutChart({}, kPlot).series.empty());
}

TEST(ChartLayout, CrowdedRecordKeepsEveryPixelOnceAndTheLastAverageOfEachColumn) {
  // 5000 games on a chart 109 pixels wide: 100 columns of travel.
  const QRect narrow(0, 0, 109, 209);
  std::vector<Game> many;
  for (int i = 0; i < 5000; ++i) many.push_back(record({{1, i < 2500 ? 40 : 160}})[0]);
  const auto chart = progress::layoutChart(many, narrow);
  const auto d = dots(chart, 1);
  const QPolygon line = average(chart, 1);
  // 101 columns: games 0..2499 at 40 points fill columns 4..53, the rest 54..104.
  ASSERT_EQ(d.size(), 101u);
  EXPECT_EQ(d.front(), QPoint(4, 164));
  EXPECT_EQ(d[49], QPoint(53, 164));
  EXPECT_EQ(d[50], QPoint(54, 44));
  EXPECT_EQ(d.back(), QPoint(104, 44));
  ASSERT_EQ(line.size(), 101);
  EXPECT_EQ(line.first(), QPoint(4, 164));
  // Column 54 opens with game 2500, whose ten-game mean is 52 points (y 152),
  // and ends with game 2549, all 160 (y 44): the column keeps its last.
  EXPECT_EQ(line[50], QPoint(54, 44));
  EXPECT_EQ(line.last(), QPoint(104, 44));
}

QImage paint(const std::vector<Game>& games) {
  QImage image(240, 250, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  progress::drawChart(p, progress::layoutChart(games, kPlot));
  return image;
}

// Which of the chart's colours `c` is nearest: the dots are partly
// transparent, so a dot's pixel is its level's colour dimmed by the plot.
enum Seen { LevelOne, LevelTwo, Plot };
Seen nearest(QColor c) {
  namespace look = ui::look;
  const QColor candidates[] = {look::kLevelOne, look::kLevelTwo, look::kPlot};
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 3; ++i) {
    const long dr = c.red() - candidates[i].red(), dg = c.green() - candidates[i].green(),
               db = c.blue() - candidates[i].blue();
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return static_cast<Seen>(best);
}

TEST(ChartPicture, EachLevelInItsColourOnThePlot) {
  // Far apart, so no line crosses the dots looked at.
  const QImage image = paint(record({{1, 30}, {2, 170}}));
  EXPECT_EQ(nearest(image.pixelColor(14, 194)), LevelOne);
  EXPECT_EQ(nearest(image.pixelColor(214, 54)), LevelTwo);
  EXPECT_EQ(image.pixelColor(114, 80), ui::look::kPlot);  // nothing played there
  // The scale's 100 stands left of the plot, not on it.
  bool text = false;
  for (int x = 0; x < kPlot.left(); ++x)
    for (int y = 116; y < 132; ++y) text |= image.pixelColor(x, y) != Qt::black;
  EXPECT_TRUE(text);
}

TEST(ChartPicture, AverageLineJoinsALevelsGames) {
  const QImage image = paint(record({{1, 100}, {1, 100}, {1, 100}}));
  // Halfway between two dots, on the line at 100 points.
  EXPECT_EQ(nearest(image.pixelColor(64, 124)), LevelOne);
  EXPECT_EQ(image.pixelColor(64, 141), ui::look::kPlot);
}

// The games at the ends and at the top and bottom of the scale: their dots
// and lines stay within the frame, which is whole all round.
TEST(ChartPicture, DotsAtTheEdgesLeaveTheFrameWhole) {
  const struct {
    const char* name;
    std::vector<Game> games;
  } kEdges[] = {
      {"first and last game at the top", record({{1, 200}, {2, 200}, {1, 200}})},
      {"first and last game at the bottom", record({{2, 1}, {1, 1}, {2, 1}})},
      {"from the bottom to the top", record({{1, 1}, {1, 200}, {2, 1}, {2, 200}})},
  };
  for (const auto& c : kEdges) {
    SCOPED_TRACE(c.name);
    const QImage image = paint(c.games);
    int covered = 0;
    for (int x = kPlot.left(); x <= kPlot.right(); ++x)
      for (int y : {kPlot.top(), kPlot.bottom()}) covered += image.pixelColor(x, y) != ui::look::kGoldDark;
    for (int y = kPlot.top(); y <= kPlot.bottom(); ++y)
      for (int x : {kPlot.left(), kPlot.right()}) covered += image.pixelColor(x, y) != ui::look::kGoldDark;
    EXPECT_EQ(covered, 0) << "frame pixels drawn over";
    // The dots are there, just inside.
    const progress::Chart chart = progress::layoutChart(c.games, kPlot);
    for (const auto& s : chart.series)
      for (const QPoint& at : s.dots) EXPECT_NE(image.pixelColor(at), ui::look::kPlot) << at.x() << "," << at.y();
  }
}

}  // namespace
