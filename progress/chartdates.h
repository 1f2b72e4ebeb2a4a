#pragma once
// The chart's time axis: the dates of the first and the last game under
// their dots, and the month's name under the first game of each new month,
// as many as the width has room for without two touching.
#include <QRect>
#include <QString>
#include <vector>

#include "progress/record.h"

namespace progress {

struct DateMark {
  int x = 0;     // where the game's dot is, and the tick under it
  QRect box;     // where the text goes, under the plot
  QString text;  // "16.12.2026" at the ends, "янв" (or "янв 2027") within
};

// The marks for `games` on `plot`, laid out with the chart's small face.
// The stamp's own date is the player's day: its offset is not undone.
std::vector<DateMark> layoutDates(const std::vector<Game>& games, const QRect& plot);

// The band under the plot the marks' text takes.
inline constexpr int kDateBand = 15;

}  // namespace progress
