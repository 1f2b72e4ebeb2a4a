#include "progress/chartdates.h"

#include <QFontMetrics>
#include <algorithm>

#include "progress/chart.h"
#include "ui/look.h"

namespace progress {
namespace {

constexpr int kGap = 8;  // the least room between two marks' text

QString fullDate(const QString& s) {
  return s.mid(8, 2) + QChar('.') + s.mid(5, 2) + QChar('.') + s.left(4);
}

// "2026-12…": the record's reader has checked the stamp: four digits of
// year, a month of 1 to 12.
QString monthName(QStringView s, bool withYear) {
  static const char* const kMonths[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                        "июл", "авг", "сен", "окт", "ноя", "дек"};
  const QString name = QString::fromUtf8(kMonths[std::clamp(s.mid(5, 2).toInt(), 1, 12) - 1]);
  return withYear ? name + QChar(' ') + s.left(4).toString() : name;
}

class Axis {
 public:
  explicit Axis(const QRect& plot) : plot_(plot), metrics_(ui::look::font(11)) {}

  // Puts the text under x, anchored as said and kept within the plot's
  // width; refused when it would touch a mark already there.
  bool place(int x, const QString& text, Qt::Alignment anchor) {
    const int width = metrics_.horizontalAdvance(text);
    int left = anchor == Qt::AlignLeft ? x - 2 : anchor == Qt::AlignRight ? x - width + 2 : x - width / 2;
    left = std::clamp(left, plot_.left(), plot_.right() + 1 - width);
    const QRect box(left, plot_.bottom() + 3, width, kDateBand - 3);
    for (const DateMark& m : marks_)
      if (box.adjusted(-kGap, 0, kGap, 0).intersects(m.box)) return false;
    marks_.push_back({x, box, text});
    return true;
  }
  std::vector<DateMark> take() {
    std::sort(marks_.begin(), marks_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return std::move(marks_);
  }

 private:
  QRect plot_;
  QFontMetrics metrics_;
  std::vector<DateMark> marks_;
};

}  // namespace

std::vector<DateMark> layoutDates(const std::vector<Game>& games, const QRect& plot) {
  if (games.empty()) return {};
  Axis axis(plot);
  const int count = static_cast<int>(games.size());
  const QString& first = games.front().stamp;
  const QString& last = games.back().stamp;
  // One game sits in the middle, its date under it.
  axis.place(xOf(plot, 0, count), fullDate(first), count == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
  if (first.left(10) != last.left(10))
    axis.place(xOf(plot, count - 1, count), fullDate(last), Qt::AlignRight);
  // Where the month changes, earliest first: the ends' dates win the room.
  for (int i = 1; i < count; ++i) {
    // "yyyy-MM": compared in place, as years of games pass through here.
    const QStringView was = QStringView(games[static_cast<std::size_t>(i - 1)].stamp).left(7);
    const QStringView now = QStringView(games[static_cast<std::size_t>(i)].stamp).left(7);
    if (now == was) continue;
    axis.place(xOf(plot, i, count), monthName(now, now.left(4) != was.left(4)), Qt::AlignHCenter);
  }
  return axis.take();
}

}  // namespace progress
