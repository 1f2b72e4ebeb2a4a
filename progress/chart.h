#pragma once
// The points chart: games in order from left to right, both levels on one
// axis, 0 to 200 points from bottom to top. Each game is a dot; each level
// has a line for the average of its last 10 games. Dots and line points that
// would land on a pixel already drawn are left out, so years of games cost
// no more to draw than the pixels of the chart.
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <vector>

#include "progress/chartdates.h"
#include "progress/record.h"
#include "rules/evaluation.h"

class QPainter;

namespace progress {

inline constexpr int kTopPoints = rules::kStartPoints;

struct Series {
  int level = 1;
  std::vector<QPoint> dots;
  QPolygon average;
};

struct Chart {
  QRect plot;  // where the dots go; the scale's text lies left of it
  int games = 0;
  std::vector<Series> series;  // one per level that has games, level 1 first
  std::vector<DateMark> dates;  // under the plot, left to right
};

// Where game `index` of `count` lands, and where `points` do.
int xOf(const QRect& plot, int index, int count);
int yOf(const QRect& plot, double points);

Chart layoutChart(const std::vector<Game>& games, const QRect& plot);
void drawChart(QPainter& painter, const Chart& chart);

}  // namespace progress
