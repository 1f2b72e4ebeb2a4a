// The preview on the virtual clock: the order of both sweeps, the texts by
// level, and that nothing the player does gets in its way.
#include "board/deck.h"
#include "board/game.h"
#include "board/turning.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kClosingStart;
using testing_support::kOpeningStart;
using testing_support::kOpeningTileMs;
using testing_support::kPlay;
using testing_support::kTurnMs;

// Samples are booked on the virtual clock before startAndPlay() runs it, so the lambdas fill
// locals by reference while the preview plays and the checks read them afterwards.
class Preview : public GameTest {
 protected:
  // The tile a sweep is turning at time t: the one one step into its turn.
  int tileOneStepIn(int width) const {
    // 0 means no tile has that width and -1 that several do, so two tiles turning at once can't
    // pass for a tile number.
    int found = 0;
    for (int n = 1; n <= rules::kTiles; ++n)
      if (boardWin->tiles[n].width == width) found = found ? -1 : n;
    return found;
  }
};

TEST_F(Preview, SweepsTurnTheTilesInTheirOrders) {
  std::vector<int> opening, closing;
  // Each sample falls 5 ms into a tile's slot. The width tells the sweeps apart: 57 in the opening
  // one, -55 in the closing one.
  for (std::uint32_t i = 0; i < 36; ++i) {
    clock.at(kOpeningStart + kOpeningTileMs * i + 5, [&] { opening.push_back(tileOneStepIn(57)); });
    clock.at(kClosingStart + kTurnMs * i + 5, [&] { closing.push_back(tileOneStepIn(-55)); });
  }
  startAndPlay();

  const std::vector<int> scattered = {26, 34, 24, 4,  6,  12, 31, 7, 19, 30, 10, 15,
                                      13, 9,  11, 2,  16, 1,  20, 21, 18, 22, 23, 36,
                                      25, 8,  27, 28, 14, 3,  5,  32, 33, 17, 35, 29};
  // Odd rows run backwards: row 0 gives 1 to 9, row 1 gives 18 down to 10, row 3 ends on 28.
  std::vector<int> serpentine;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 9; ++i) serpentine.push_back(row * 9 + (row % 2 ? 9 - i : i + 1));
  EXPECT_EQ(opening, scattered);
  EXPECT_EQ(closing, serpentine);
  // After both sweeps each tile must be back in its full rectangle with the shared back picture.
  for (int n = 1; n <= rules::kTiles; ++n) {
    const board::Tile& t = boardWin->tiles[n];
    EXPECT_EQ(QRect(t.left, t.top, t.width, t.height), board::layoutRect(n)) << n;
    EXPECT_EQ(t.picture.id(), board::deck.back.id()) << n;
  }
  // One sound per turn, 36 for each sweep; comparing the whole list also rules out any other
  // effect.
  EXPECT_EQ(audio.effects, std::vector<std::string>(72, "rotate"));
}

TEST_F(Preview, AllFacesAreUpDuringTheHold) {
  int up = 0;
  clock.at(kClosingStart - 1500, [&] {
    for (int n = 1; n <= rules::kTiles; ++n) up += faceUp(n);
  });
  startAndPlay();
  EXPECT_EQ(up, rules::kTiles);
}

struct LevelText {
  const char* flag;
  const char* memorise;
};

// PrintToString quotes and escapes the flag, so the case ending in "\r\n" stays readable on one
// line.
void PrintTo(const LevelText& l, std::ostream* os) { *os << "lbf.me " << ::testing::PrintToString(std::string(l.flag)); }

class PreviewText : public GameTest, public ::testing::WithParamInterface<LevelText> {};

TEST_P(PreviewText, FollowsTheLevelReadAtStart) {
  writeFile("lbf.me", GetParam().flag);
  QString during;
  clock.at(kClosingStart - 100, [&] { during = boardWin->instructionLabel->text(); });
  startAndPlay();
  EXPECT_EQ(during, QString::fromUtf8(GetParam().memorise));
  EXPECT_EQ(boardWin->instructionLabel->text(),
            QStringLiteral("Теперь постарайтесь открыть все плитки попарно. Выход: Esc"));
}

// A trailing line break still counts as "false", but a capital letter does not.
INSTANTIATE_TEST_SUITE_P(
    Levels, PreviewText,
    ::testing::Values(LevelText{"false", "Запомните положения одинаковых плиток"},
                      LevelText{"false\r\n", "Запомните положения одинаковых плиток"},
                      LevelText{"False", "Теперь усложним задачу. Запомните эти плитки"},
                      LevelText{"true", "Теперь усложним задачу. Запомните эти плитки"}));

TEST_F(Preview, PressesAndKeysDuringItDoNothing) {
  // Starting from "true" makes an overwrite with "false" visible in the last checks.
  writeFile("lbf.me", "true");
  for (std::uint32_t t : {300u, 1500u, 4000u, 9000u, 12000u}) {
    pressTile(t, 1);
    pressTile(t + 40, 26, Qt::RightButton);
    keyAt(t + 60, Qt::Key_Escape);
  }
  startAndPlay();
  // The preview ends at its usual time, so the input neither delayed nor shortened it.
  EXPECT_EQ(clock.now(), kPlay);
  EXPECT_EQ(board::turn.moves, 0);
  EXPECT_EQ(board::turn.openTurns, 0);
  EXPECT_EQ(readFile("lbf.me"), "true");
  EXPECT_FALSE(boardClosed());
}

}  // namespace
