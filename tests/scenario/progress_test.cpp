// Every finished game leaves one line in results.csv with its true figures;
// a game left before its end leaves none, and a record that cannot be
// written never stops the game.
#include <QDir>
#include <QFile>
#include <algorithm>

#include "board/game.h"
#include "board/turning.h"
#include "progress/record.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

class Record : public GameTest {
 protected:
  // Shows the result through a counter, and plays all 18 pairs once the deal
  // is known: pair k is pressed at `firstAt` + 1300 (k - 1), the last at `lastAt`.
  void playPairs(std::uint32_t firstAt, std::uint32_t lastAt) {
    start();
    board::showResult = [this] {
      ++showings;
      result::showModally();
    };
    playAllPairs(kPlay, firstAt, lastAt, lastAt + 200);
  }

  // A perfect game (36 turns) whose last pair is found `seconds` into play;
  // returns the time the result window has faded in.
  std::uint32_t perfectGame(std::uint32_t seconds) {
    const std::uint32_t last = kPlay + seconds * 1000 - 100;
    playPairs(kPlay + 500, last);
    return last + 200 + 90 + 180 + 510;
  }

  // Each record the game left, read back: level,seconds,turns,pairs,points,verdict.
  std::vector<std::string> records() const {
    std::vector<std::string> out;
    for (const progress::Game& g : progress::parse(readFile("results.csv")))
      out.push_back(std::to_string(g.level) + "," + std::to_string(g.seconds) + "," +
                    std::to_string(g.turns) + "," + std::to_string(g.pairs) + "," +
                    std::to_string(g.points) + "," + g.verdict.toStdString());
    return out;
  }
  bool recordExists() const { return QFile::exists(path("results.csv")); }

  int showings = 0;
};

struct LevelCase {
  const char* flag;
  int level;  // the pack the flag chose: blq.dll only for exactly "false"
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "lbf.me " << c.flag; }

class FinishedGame : public Record, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FinishedGame, AppendsOneLineWithItsFigures) {
  writeFile("lbf.me", GetParam().flag);
  writeFile("results.csv", progress::header() + "an older line of the player's own\n");
  const std::uint32_t faded = perfectGame(125);
  clickLink(faded + 500, resultWin->quitLink);
  clock.runUntil([&] { return boardClosed(); });

  const std::string level = std::to_string(GetParam().level);
  EXPECT_EQ(records(), std::vector<std::string>{level + ",125,36,18,120,Отлично"});
  const QList<QByteArray> lines = readFile("results.csv").split('\n');
  ASSERT_EQ(lines.size(), 4) << "header, the old line, the game, and the end of the last line";
  EXPECT_EQ(lines[1], "an older line of the player's own");
  EXPECT_TRUE(lines[3].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishedGame,
                         ::testing::Values(LevelCase{"false", 1}, LevelCase{"true", 2},
                                           LevelCase{"False", 2}));

TEST_F(Record, NewFileStartsWithTheHeaderAndKeepsTheVerdictWhole) {
  // 36 turns in 90 s: a verdict with a comma in it.
  const std::uint32_t faded = perfectGame(90);
  clickLink(faded + 500, resultWin->againLink);
  clock.runTo(faded + 3000);
  EXPECT_EQ(records(), std::vector<std::string>{"1,90,36,18,137,Отлично, но подозрительно быстро."});
  EXPECT_TRUE(readFile("results.csv").startsWith(progress::header()));
}

class LeftGame : public Record, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftGame, LeavesNoLine) {
  start();
  clock.at(kPlay, [this] {
    const auto pairs = testing_support::pairsOnBoard();
    pressTile(kPlay + 500, pairs[1].first);
    pressTile(kPlay + 700, pairs[1].second);
  });
  if (GetParam()) keyAt(kPlay + 3000, Qt::Key_Escape);
  else clock.at(kPlay + 3000, [this] { boardWin->close(); });
  clock.runUntil([&] { return boardClosed(); });
  EXPECT_EQ(board::turn.pairs, 1);
  EXPECT_FALSE(recordExists());
}

INSTANTIATE_TEST_SUITE_P(ByEscOrTheWindowSystem, LeftGame, ::testing::Bool());

// The limit's result window closed by the window system, then the 18th pair:
// a second showing of the same game, and still one line, from the first.
TEST_F(Record, ResultShownTwiceForOneGameIsKeptOnce) {
  const std::uint32_t limit = kPlay + 3600 * 1000;
  const std::uint32_t end = limit + 3000 + 17 * 1300;
  playPairs(limit + 3000, end);
  clock.at(limit + 2000, [&] { resultWin->close(); });
  clock.at(end + 1500, [&] { resultWin->close(); });
  clock.runTo(end + 2500);

  ASSERT_EQ(showings, 2);
  EXPECT_EQ(records(), std::vector<std::string>{"1,3600,0,0,1,Отлично, но вы, кажется, заснули!"});
}

TEST_F(Record, WriteThatFailsIsSaidOnceAndTheResultStillShows) {
  QDir(path({})).mkdir(QStringLiteral("results.csv"));
  ::testing::internal::CaptureStderr();
  const std::uint32_t faded = perfectGame(125);
  QString verdict;
  int alpha = -1;
  clock.at(faded + 100, [&] {
    verdict = resultWin->verdictLabel->text();
    alpha = resultWin->alpha;
  });
  clickLink(faded + 500, resultWin->quitLink);
  clock.runUntil([&] { return boardClosed(); });
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(verdict, QStringLiteral("Результат: Отлично\nНачислено очков: 120"));
  EXPECT_EQ(alpha, 255);
  EXPECT_TRUE(boxes.empty()) << "no box of any kind";
  EXPECT_EQ(readFile("lbf.me"), "false") << "the quit link still stores the level";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("results.csv"), std::string::npos) << said;
}

}  // namespace
