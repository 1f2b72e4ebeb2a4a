// What the progress window says: each level's figures in its words, the
// empty record's invitation, and the window itself.
#include "progress/view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QtTest/QTest>

#include "progress/window.h"

namespace {

using progress::Game;

// All games have 18 pairs, so their seconds count towards the best time unless a test lowers the
// pairs.
std::vector<Game> levelGames(int level,
                             std::initializer_list<std::pair<int, int>> pointsAndSeconds) {
  std::vector<Game> out;
  for (auto [points, seconds] : pointsAndSeconds)
    out.push_back({QStringLiteral("2026-12-16T18:05:00Z"), level, seconds, 40, 18, points, {}});
  return out;
}

std::vector<std::string> lines(const progress::LevelSummary& s) {
  std::vector<std::string> out;
  for (const QString& l : progress::levelLines(s)) out.push_back(l.toStdString());
  return out;
}

TEST(LevelLines, CountBestsAndTheComparison) {
  std::vector<Game> games;
  for (int i = 0; i < 10; ++i) games.push_back(levelGames(1, {{90, 300}})[0]);
  // The last ten are nine games of 120 and one of 152: 1232 / 10 = 123.2, shown as 123, and 33.2
  // above the first ten's 90, shown as +33. The best time of 125 seconds reads "2 : 5", with no
  // zero before the 5.
  for (int i = 0; i < 10; ++i) games.push_back(levelGames(1, {{i < 9 ? 120 : 152, 125}})[0]);
  EXPECT_EQ(lines(progress::summarise(games, 1)),
            (std::vector<std::string>{"Игр: 20", "Лучший результат: 152", "Лучшее время: 2 : 5",
                                      "Первые 10 игр: в среднем 90",
                                      "Последние 10: в среднем 123 (+33)"}));
  // Reversed, the ten games of 90 come last, so the same difference turns negative. Averages
  // follow the order of the record, not the stamps, which are all equal here.
  std::reverse(games.begin(), games.end());
  EXPECT_EQ(lines(progress::summarise(games, 1)).back(), "Последние 10: в среднем 90 (-33)");
}

TEST(LevelLines, FewGamesAndNoFinishedOne) {
  std::vector<Game> games = levelGames(2, {{1, 3600}});
  // With fewer than 18 pairs the game still counts and its point is the best result, but its 3600
  // seconds are no best time, hence the dash.
  games[0].pairs = 9;
  EXPECT_EQ(lines(progress::summarise(games, 2)),
            (std::vector<std::string>{"Игр: 1", "Лучший результат: 1", "Лучшее время: —",
                                      "Сравнение с первыми 10 играми — после 11-й игры"}));
}

// The light text pixels inside the chart's plot, where only the empty
// record's words are drawn on the dark plot.
int textInPlot(const progress::View& view) {
  QImage image(progress::kViewSize, QImage::Format_RGB32);
  QPainter p(&image);
  progress::paintView(p, view);
  p.end();
  int light = 0;
  // The inset of 4 pixels on each side keeps the plot's edge out of the count.
  const QRect plot = view.chart.plot.adjusted(4, 4, -4, -4);
  for (int y = plot.top(); y <= plot.bottom(); ++y)
    for (int x = plot.left(); x <= plot.right(); ++x) light += qGray(image.pixel(x, y)) > 200;
  return light;
}

TEST(ProgressView, EmptyRecordSaysWhereTheFirstGameWillBe) {
  // The two limits lie far apart, so the test tells words from a lone dot without depending on
  // exact glyph shapes.
  EXPECT_GT(textInPlot(progress::makeView({})), 200);
  // A single game's dot and nothing else: no invitation over it.
  EXPECT_LT(textInPlot(progress::makeView(levelGames(1, {{100, 120}}))), 60);
}

TEST(ProgressWindow, TitledInRussianAndClosedByEsc) {
  progress::ProgressWindow window(levelGames(1, {{100, 120}, {140, 100}}));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Мой прогресс"));
  EXPECT_EQ(window.view().games, 2);
  window.show();
  ASSERT_TRUE(window.isVisible());
  // keyClick delivers the key before it returns, so the window's visibility can be checked on the
  // next line without waiting.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
