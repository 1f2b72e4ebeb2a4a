// Turning and matching through the real board: presses on the virtual
// clock, the nesting of the second turn inside the first tile's wait, and
// what each attempt leaves behind.
#include <algorithm>

#include "board/clock.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/turning.h"
#include <QTest>

#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

class Turning : public GameTest {
 protected:
  void SetUp() override {
    startAndPlay();
    ASSERT_TRUE(ready());
    board::showResult = [this] { resultShownAt.push_back(clock.now()); };
    pairs = testing_support::pairsOnBoard();
    effectsBefore = audio.effects.size();
  }

  // Sounds started since play began, and the same with when each started.
  std::vector<std::string> effects() const {
    return {audio.effects.begin() + static_cast<long>(effectsBefore), audio.effects.end()};
  }
  using Heard = std::vector<std::pair<std::string, std::uint32_t>>;
  Heard heard() const { return {audio.started.begin() + static_cast<long>(effectsBefore), audio.started.end()}; }
  const board::Tile& tile(int n) const { return boardWin->tiles[n]; }
  // Two tiles of different pairs.
  std::pair<int, int> mismatch() const { return {pairs[1].first, pairs[2].first}; }

  std::vector<std::pair<int, int>> pairs;
  std::vector<std::uint32_t> resultShownAt;
  std::size_t effectsBefore = 0;
};

TEST_F(Turning, APerfectGameTakes36MovesAndLeavesEveryTileFoundAndDisabled) {
  std::uint32_t t = kPlay + 500;
  for (int k = 1; k <= 18; ++k, t += 1300) {
    pressTile(t, pairs[k].first);
    pressTile(t + 200, pairs[k].second);
  }
  clock.runTo(t + 2000);

  EXPECT_EQ(board::turn.moves, 36);
  EXPECT_EQ(board::turn.pairs, 18);
  for (int n = 1; n <= 36; ++n) {
    EXPECT_TRUE(faceUp(n)) << n;
    EXPECT_FALSE(tile(n).enabled) << n;
  }
  EXPECT_FALSE(boardWin->clockTimer.enabled());
  ASSERT_EQ(resultShownAt.size(), 1u);
  // The last pair: pressed at t - 1300 + 200, turned up in 90 ms, pulsed in 180 ms.
  EXPECT_EQ(resultShownAt[0], t - 1300 + 200 + 90 + 180);
  // The 23rd tick falls inside that pulse, before the clock stops.
  EXPECT_EQ(board::played.elapsed, 23);
  const auto played = effects();
  EXPECT_EQ(std::count(played.begin(), played.end(), "strik"), 18);
}

TEST_F(Turning, ALoneTileWaitsOneSecondAndTurnsBackWithItsSound) {
  const int a = pairs[3].first;
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  bool upDuringWait = false;
  clock.at(t + 1050, [&] { upDuringWait = faceUp(a) && board::turn.openTurns == 2; });
  clock.runTo(t + 3000);

  EXPECT_TRUE(upDuringWait);
  EXPECT_TRUE(faceDown(a)) << "a full turn up and back restores the tile exactly";
  EXPECT_TRUE(tile(a).enabled);
  // Up in 90 ms, the wait, then the sound as it starts back.
  EXPECT_EQ(heard(), (Heard{{"rotate", t}, {"rotate", t + 90 + 1000}}));
  EXPECT_EQ(board::turn.moves, 1);
  EXPECT_EQ(board::turn.openTurns, 0);
}

TEST_F(Turning, TwoDifferentTilesTurnBackSecondFirst) {
  const auto [a, b] = mismatch();
  const int c = pairs[3].first;
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  pressTile(t + 300, b);
  pressTile(t + 1100, c);  // in the second tile's wait: not taken
  std::vector<int> backOrder;
  for (std::uint32_t s = t; s < t + 2500; s += 5)
    clock.at(s, [&, a = a, b = b] {
      for (int n : {a, b})
        if (faceDown(n) && std::find(backOrder.begin(), backOrder.end(), n) == backOrder.end() &&
            board::turn.moves == 2)
          backOrder.push_back(n);
    });
  int openstateInSecondWait = -1;
  clock.at(t + 1000, [&] { openstateInSecondWait = board::turn.openTurns; });
  clock.runTo(t + 3000);

  EXPECT_EQ(backOrder, (std::vector<int>{b, a}));
  EXPECT_EQ(openstateInSecondWait, 4);
  // b waits its second after turning up and starts back with its sound; a
  // follows once b is down.
  const std::uint32_t bBack = t + 300 + 90 + 1000;
  EXPECT_EQ(heard(), (Heard{{"rotate", t}, {"rotate", t + 300}, {"rotate", bBack}, {"rotate", bBack + 90}}));
  EXPECT_TRUE(tile(a).enabled && tile(b).enabled);
  EXPECT_TRUE(faceDown(c));
  EXPECT_EQ(board::turn.moves, 2);
  EXPECT_EQ(board::turn.pairs, 0);
}

TEST_F(Turning, TwoEqualTilesPulseStayUpAndAreDisabled) {
  const auto [a, b] = pairs[4];
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  pressTile(t + 300, b);
  int peakWidth = 0, peakHeight = 0;
  clock.at(t + 300 + 90 + 85, [&, b = b] {  // nine pulse steps in
    peakWidth = tile(b).width;
    peakHeight = tile(b).height;
  });
  clock.runTo(t + 3000);

  EXPECT_EQ(peakWidth, -71 - 54);
  EXPECT_EQ(peakHeight, 121 + 54);
  EXPECT_TRUE(faceUp(a) && faceUp(b));
  EXPECT_EQ(tile(b).height, 121);
  EXPECT_FALSE(tile(a).enabled || tile(b).enabled);
  // The pair's sound comes with the pulse, as b is up.
  EXPECT_EQ(heard(), (Heard{{"rotate", t}, {"rotate", t + 300}, {"strik", t + 300 + 90}}));
  EXPECT_EQ(board::turn.pairs, 1);
}

TEST_F(Turning, PressesOnTurningFaceUpFoundTilesOrGapsDoNothing) {
  const auto [a, b] = pairs[5];
  const int c = pairs[6].first;
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  pressTile(t + 40, a);                    // still turning: the handler ignores it
  pressTile(t + 200, a);                   // face up: not delivered
  pressAt(t + 250, {95, 60});              // the gap between tiles 1 and 2
  pressTile(t + 300, b);                   // found pair with a
  pressTile(t + 300 + 120, c);             // during the pulse
  pressTile(t + 300 + 90 + 180 + 200, c);  // in the 400 ms held after it
  pressTile(t + 2000, a);                  // found
  pressTile(t + 2100, b, Qt::RightButton);
  clock.runTo(t + 4000);

  EXPECT_EQ(board::turn.moves, 2);
  EXPECT_EQ(board::turn.pairs, 1);
  EXPECT_TRUE(faceDown(c));
}

TEST_F(Turning, AnyButtonAndBothPressesOfADoubleClickTurnTiles) {
  const auto [a, b] = mismatch();
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a, Qt::RightButton);
  pressTile(t + 200, b, Qt::MiddleButton);
  clock.runTo(t + 3000);
  EXPECT_EQ(board::turn.moves, 2);

  // Two quick presses on the same face-down tile: the second (a double
  // click) is ignored only because the tile is already turning.
  const int c = pairs[7].first, d = pairs[7].second;
  clock.at(t + 3100, [&] { QTest::mouseDClick(boardWin->windowHandle(), Qt::LeftButton, {}, board::layoutRect(c).center()); });
  clock.at(t + 3250, [&] { QTest::mouseDClick(boardWin->windowHandle(), Qt::LeftButton, {}, board::layoutRect(d).center()); });
  clock.runTo(t + 6000);
  EXPECT_EQ(board::turn.moves, 4);
  EXPECT_EQ(board::turn.pairs, 1);

  // A double click on e's partner while e still turns: the first press is
  // not taken, the second (the double click) is, and finds the pair.
  const auto [e, f] = pairs[10];
  pressTile(t + 6100, e);
  doubleClickTile(t + 6140, t + 6300, f);
  clock.runTo(t + 8000);
  EXPECT_EQ(board::turn.moves, 6);
  EXPECT_EQ(board::turn.pairs, 2);
  EXPECT_TRUE(faceUp(f));
}

// The face comes at the step where the width first drops below 2, the
// fifth of nine, and the back likewise on the way back.
TEST_F(Turning, FaceAndBackChangeAtTheFifthStepOfATurn) {
  const int a = pairs[11].first;
  const std::uint32_t t = kPlay + 500, back = t + 90 + 1000;
  pressTile(t, a);
  std::vector<std::pair<int, bool>> up, down;  // width and face shown, mid-step
  const auto seen = [&] { return std::pair(tile(a).width, tile(a).picture.id() == board::face(board::deck.cards[a]).id()); };
  for (std::uint32_t i = 0; i < 9; ++i) {
    clock.at(t + 5 + 10 * i, [&] { up.push_back(seen()); });
    clock.at(back + 5 + 10 * i, [&] { down.push_back(seen()); });
  }
  clock.runTo(t + 2000);

  EXPECT_EQ(up, (std::vector<std::pair<int, bool>>{
                    {57, false}, {41, false}, {25, false}, {9, false}, {-7, false},
                    {-23, true}, {-39, true}, {-55, true}, {-71, true}}));
  EXPECT_EQ(down, (std::vector<std::pair<int, bool>>{
                      {-55, true}, {-39, true}, {-23, true}, {-7, true}, {9, true},
                      {25, false}, {41, false}, {57, false}, {73, false}}));
}

// A pair found early in the first tile's wait leaves the rest of that wait
// open: a tile pressed then is a second tile against the found pair's first.
TEST_F(Turning, ATilePressedAfterAnEarlyMatchTurnsBackWithThePairsFirstTile) {
  const auto [a, b] = pairs[8];
  const int c = pairs[9].first;
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  pressTile(t + 100, b);
  pressTile(t + 800, c);  // b's turn, pulse and 400 ms are over by t + 770
  clock.runTo(t + 4000);

  EXPECT_TRUE(faceDown(c));
  EXPECT_TRUE(tile(c).enabled);
  EXPECT_EQ(tile(a).width, 73) << "the pair's first tile turned back";
  EXPECT_EQ(tile(a).picture.id(), board::deck.back.id());
  EXPECT_FALSE(tile(a).enabled) << "and stays out of play";
  EXPECT_TRUE(faceUp(b));
  EXPECT_EQ(board::turn.pairs, 1);
  EXPECT_EQ(board::turn.moves, 3);
  EXPECT_EQ(board::turn.openTurns, 0);
}

TEST_F(Turning, ALoneTileEqualToTheLastSecondTileTurnsBackSilently) {
  const auto [a, b] = mismatch();
  const std::uint32_t t = kPlay + 500;
  pressTile(t, a);
  pressTile(t + 200, b);        // b becomes the latest second tile
  pressTile(t + 3000, b);       // alone: same identifier as that second tile
  const int partner = pairs[2].second;
  pressTile(t + 6000, partner);  // its partner, alone, too
  clock.runTo(t + 9000);

  EXPECT_EQ(effects(), (std::vector<std::string>{"rotate", "rotate", "rotate", "rotate",
                                                  "rotate", "rotate"}));
  EXPECT_TRUE(faceDown(b) && faceDown(partner));
}

}  // namespace
