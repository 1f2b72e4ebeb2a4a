// The chart's dates: the first and the last game's under their dots, the
// month's name where it changes, none touching another or leaving the band
// under the plot, however many games.
#include "progress/chartdates.h"

#include <gtest/gtest.h>

#include <QDate>

#include "progress/chart.h"

namespace {

using progress::Game;

const QRect kPlot(64, 74, 460, 330);  // the progress window's

// `count` games from `from`, one every `everyDays` days.
std::vector<Game> games(int count, QDate from, int everyDays) {
  std::vector<Game> out;
  for (int i = 0; i < count; ++i)
    out.push_back({from.addDays(qint64(i) * everyDays).toString("yyyy-MM-dd") + "T18:05:00+03:00", 1, 100,
                   40, 18, 120, {}});
  return out;
}

std::vector<std::string> texts(const std::vector<progress::DateMark>& marks) {
  std::vector<std::string> out;
  for (const auto& m : marks) out.push_back(m.text.toStdString());
  return out;
}

struct Axis {
  const char* name;
  int count;
  QDate from;
  int everyDays;
  std::vector<std::string> said;  // empty: too many to list, checked by their rules only
};

void PrintTo(const Axis& a, std::ostream* os) { *os << a.name; }

class Dates : public ::testing::TestWithParam<Axis> {};

TEST_P(Dates, EndsAndMonthsWithoutTouching) {
  const Axis& a = GetParam();
  const std::vector<Game> record = games(a.count, a.from, a.everyDays);
  const auto marks = progress::layoutDates(record, kPlot);
  if (!a.said.empty()) {
    EXPECT_EQ(texts(marks), a.said);
  }
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front().text, record.front().stamp.mid(8, 2) + "." + record.front().stamp.mid(5, 2) +
                                    "." + record.front().stamp.left(4));
  EXPECT_EQ(marks.front().x, progress::xOf(kPlot, 0, a.count));
  // The last day's date under the last game, unless all were played on one day.
  const bool oneDay = record.front().stamp.left(10) == record.back().stamp.left(10);
  EXPECT_EQ(marks.back().x, progress::xOf(kPlot, oneDay ? 0 : a.count - 1, a.count));
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const QRect& box = marks[i].box;
    EXPECT_GE(box.left(), kPlot.left()) << marks[i].text.toStdString();
    EXPECT_LE(box.right(), kPlot.right()) << marks[i].text.toStdString();
    EXPECT_GT(box.top(), kPlot.bottom()) << "under the plot";
    EXPECT_LE(box.bottom(), kPlot.bottom() + progress::kDateBand) << "above the legend";
    if (i > 0) {
      EXPECT_LT(marks[i - 1].box.right() + 4, box.left()) << marks[i].text.toStdString();
    }
  }
  // A month's name stands under its first game.
  for (const auto& m : marks) {
    if (m.text.contains('.')) continue;
    int firstOfMonth = -1;
    for (int i = 1; i < a.count && firstOfMonth < 0; ++i)
      if (progress::xOf(kPlot, i, a.count) == m.x && record[std::size_t(i)].stamp.left(7) != record[std::size_t(i - 1)].stamp.left(7))
        firstOfMonth = i;
    EXPECT_GE(firstOfMonth, 0) << m.text.toStdString() << " at " << m.x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, Dates,
    ::testing::Values(Axis{"one_game", 1, {2026, 12, 16}, 1, {"16.12.2026"}},
                      Axis{"two_on_one_day", 2, {2026, 12, 16}, 0, {"16.12.2026"}},
                      Axis{"two_days", 2, {2026, 12, 16}, 3, {"16.12.2026", "19.12.2026"}},
                      Axis{"forty_over_new_year", 40, {2026, 12, 16}, 2,
                           {"16.12.2026", "янв 2027", "фев", "04.03.2027"}},
                      Axis{"four_hundred_over_fourteen_months", 400, {2026, 12, 16}, 1, {}}));

TEST(Dates, NoGameNoDate) { EXPECT_TRUE(progress::layoutDates({}, kPlot).empty()); }

}  // namespace
