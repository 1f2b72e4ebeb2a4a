// The play clock on the virtual clock: the clock line, missed ticks, and
// the 60-minute limit in the middle of an attempt.
#include <map>

#include "board/clock.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/turning.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

class PlayClock : public GameTest {};

TEST_F(PlayClock, ClockLineCountsMinutesAndSecondsWithoutLeadingZeros) {
  start();
  std::vector<std::uint32_t> resultAt;
  QString lineAtResult;
  board::showResult = [&] {
    resultAt.push_back(clock.now());
    lineAtResult = boardWin->clockLabel->text();
  };
  std::map<int, QString> line;
  for (int s : {0, 65, 3599})
    clock.at(kPlay + 1000 * static_cast<std::uint32_t>(s) + 500, [&, s] { line[s] = boardWin->clockLabel->text(); });
  clock.runTo(kPlay + 3600 * 1000 + 5000);

  EXPECT_EQ(line[0], QStringLiteral("Время:"));
  EXPECT_EQ(line[65], QStringLiteral("Время: 1:5"));
  EXPECT_EQ(line[3599], QStringLiteral("Время: 59:59"));
  EXPECT_EQ(boardWin->clockLabel->text(), QStringLiteral("Время: 60:0"));
  EXPECT_EQ(resultAt, std::vector<std::uint32_t>{kPlay + 3600 * 1000});
  EXPECT_EQ(lineAtResult, QStringLiteral("Время: 60:0")) << "the line is written before the window opens";
  EXPECT_FALSE(boardWin->clockTimer.enabled());
  EXPECT_EQ(board::played.elapsed, 3600);
}

TEST_F(PlayClock, ATickDueWhileNothingIsHandledIsNotMadeUp) {
  start();
  clock.at(kPlay + 10500, [&] { clock.skip(5000); });  // busy: five ticks fall due
  clock.runTo(kPlay + 17200);
  // Ticks at 1 … 10 s, one overdue tick at 15.5 s, then 16.5 s.
  EXPECT_EQ(board::played.elapsed, 12);
}

TEST_F(PlayClock, TheLimitOpensTheResultInTheMiddleOfAnAttemptWhichGoesOnAfter) {
  writeFile("lbf.me", "true");
  start();
  const std::uint32_t limit = kPlay + 3600 * 1000;
  const int n = 5;
  pressTile(limit - 500, n);
  bool heldWhileShown = false;
  clock.at(limit + 1500, [&] {
    heldWhileShown = resultWin->isVisible() && faceUp(n) && board::turn.openTurns == 2;
    resultWin->close();  // the window system's close request on the result window
  });
  clock.runTo(limit + 3000);

  EXPECT_TRUE(heldWhileShown);
  EXPECT_EQ(boardWin->tiles[n].width, 73) << "the interrupted turn went on";
  EXPECT_EQ(board::turn.openTurns, 0);
  EXPECT_EQ(readFile("lbf.me"), "true") << "a close request writes nothing";
  EXPECT_EQ(resultWin->turnsLabel->text(), QStringLiteral("Сделано ходов : 1"));
}

}  // namespace
