#pragma once
// Everything the progress window shows, worked out once when it opens, and
// the painting of it: the chart on the left, each level's figures on the
// right, or, with no game kept yet, where the first one will appear.
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "progress/chart.h"
#include "progress/record.h"
#include "progress/stats.h"

class QPainter;

namespace progress {

inline constexpr QSize kViewSize(820, 460);

struct View {
  int games = 0;
  Chart chart;
  LevelSummary levels[2];
};

View makeView(const std::vector<Game>& games);
void paintView(QPainter& painter, const View& view);

// The figures beside the chart for one level, a line each.
QStringList levelLines(const LevelSummary& level);

}  // namespace progress
