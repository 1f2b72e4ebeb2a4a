// A thousand seeded games of wild play: random tiles, gaps, buttons and
// double clicks at random moments inside and outside every wait, Esc, the
// about box, the time limit and every way out of the result window. After
// each game the board must still make sense and the flag file must hold
// only what a link or Esc wrote.
#include <QTest>
#include <cstdio>
#include <map>
#include <random>

#include "board/clock.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/testing_seams.h"
#include "board/turning.h"
#include "rules/levelrule.h"
#include "support/game.h"

namespace {

using testing_support::kPlay;
// An hour in milliseconds after play begins; script() jumps to within three seconds before it in
// some games, so that the presses run across the limit.
constexpr std::uint32_t kLimit = kPlay + 3600 * 1000;

// One seeded game. The shard builds it by hand instead of through TEST_F, so SetUp() is not called
// and play() has to start the board itself.
class WildGame : public testing_support::GameTest {
 public:
  // The seed fixes the sequence rng_ yields, so a new draw anywhere shifts the ones after it and
  // gives every seed a different game.
  explicit WildGame(std::uint32_t seed) : rng_(seed) {}
  void TestBody() override {}

  void play() {
    const char* flags[] = {"false", "true", "later"};
    initialFlag_ = flags[pick(0, 2)];
    writeFile("lbf.me", initialFlag_);
    board::seedShuffle(rng_());
    answerAfterMs = static_cast<std::uint32_t>(pick(50, 2500));
    start();
    // Must follow start(), which installs a showResult of its own and would overwrite this one.
    watchResult();
    clock.at(kPlay, [this] { script(); });
    if (chance(0.15)) keyAt(static_cast<std::uint32_t>(pick(0, kPlay)), Qt::Key_Escape);
    // Runs script() first, because the next line reads end_ before it runs the clock; in one call
    // end_ would still be kPlay.
    clock.runTo(kPlay + 1);
    clock.runTo(end_ + 8000);
    if (resultWin->isVisible()) resultWin->close();
    clock.runTo(clock.now() + 8000);
  }

  // How the game ended, for the shard's summary.
  std::string outcome() const {
    // The first match wins: a game that found all pairs and then restarted counts as "restarted".
    if (restarts() > 0) return "restarted";
    if (quitClicked_) return "quit";
    if (board::state.escHandled) return "esc";
    if (board::turn.pairs == 18) return "all pairs";
    if (board::played.minutes >= 60) return "time limit";
    return boardClosed() ? "closed" : "left open";
  }

  // The assertions return from this function only, so the shard asks HasFatalFailure() afterwards.
  void check(std::uint32_t seed) const {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const auto& turn = board::turn;
    ASSERT_GE(turn.pairs, 0);
    ASSERT_LE(turn.pairs, 18);
    // A pair costs two moves and a mismatch only adds moves: 5 pairs need at least 10.
    ASSERT_GE(turn.moves, 2 * turn.pairs);
    ASSERT_EQ(turn.openTurns, 0);
    int found = 0;
    for (int n = 1; n <= rules::kTiles; ++n) {
      const board::Tile& t = boardWin->tiles[n];
      const QRect laid = board::layoutRect(n);
      const bool atPlace = QRect(t.left, t.top, t.width, t.height) == laid;
      if (!t.enabled && ready()) {
        ++found;
        // Face down is allowed too: a tile pressed after an early match turns back together with
        // the pair's first tile, which stays disabled.
        ASSERT_TRUE(faceUp(n) || faceDown(n))
            << "found tile " << n << " at " << t.left << "," << t.top << " " << t.width << "x" << t.height;
      } else {
        ASSERT_TRUE(atPlace) << "tile " << n << " at " << t.left << "," << t.top << " " << t.width << "x" << t.height;
      }
    }
    if (ready()) {
      ASSERT_EQ(found, 2 * turn.pairs);
    }
    const QByteArray flag = readFile("lbf.me");
    if (restarts() > 0) {
      // What the rule gives for the word this game started from and the
      // points the window showed (none before it filled in its texts).
      const QString shown = resultWin->verdictLabel->text();
      // Takes what follows the last "очков: ", so "очков: 120" gives 120; toInt() gives 0 if that
      // is not a plain number.
      const int points = shown.contains("очков: ") ? shown.section("очков: ", -1).toInt() : 0;
      ASSERT_EQ(flag, rules::levelAfterPlayAgain(initialFlag_, points)) << shown.toStdString();
    } else if (board::state.escHandled || quitClicked_) {
      ASSERT_EQ(flag, "false");
    } else {
      // With no restart, quit or Esc the starting word must survive, "later" included.
      ASSERT_EQ(flag, initialFlag_);
    }
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Asked when an event fires, not when it is scheduled, since the game may have ended in between.
  bool stillPlaying() const { return !boardClosed() && restarts() == 0; }

  // Press-by-press play: mostly random, sometimes the partner of an open
  // tile, so that some games find every pair.
  void script() {
    const auto pairs = testing_support::pairsOnBoard();
    const bool pastLimit = chance(0.15);
    const bool cheat = chance(0.3);
    std::uint32_t t = kPlay + static_cast<std::uint32_t>(pick(0, 1500));
    const int presses = pick(10, cheat ? 120 : 80);
    for (int i = 0; i < presses; ++i) {
      // Half way through, t leaps forward. At most 60 presses of up to 2600 ms came before, about
      // 156 s, so this never moves it back.
      if (pastLimit && i == presses / 2) t = kLimit - static_cast<std::uint32_t>(pick(0, 3000));
      // One draw decides two things: below 10 aims at a random point, 90 and above double clicks,
      // so no press does both.
      const int kind = pick(0, 99);
      int tile = pick(1, 36);
      if (cheat && i % 2 == 1) {
        // The card's text is its pair number; the entry holds both tiles, and the one that is not
        // lastTile_ is the partner.
        const auto& p = pairs[static_cast<std::size_t>(std::stoi(board::deck.cards[lastTile_]))];
        tile = p.first == lastTile_ ? p.second : p.first;
      }
      lastTile_ = tile;
      const QPoint at = kind < 10 ? QPoint(pick(0, 808), pick(0, 596)) : board::layoutRect(tile).center();
      const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
      const Qt::MouseButton button = buttons[pick(0, 3)];
      const bool twice = kind >= 90;
      clock.at(t, [this, at, button, twice] {
        if (!stillPlaying()) return;
        if (twice)
          QTest::mouseDClick(boardWin->windowHandle(), button, {}, at);
        else
          QTest::mousePress(boardWin->windowHandle(), button, {}, at);
      });
      // mouseDClick() brings its own releases. A single press may be released up to 400 ms later,
      // even after the next press.
      if (!twice)
        clock.at(t + static_cast<std::uint32_t>(pick(5, 400)), [this, at, button] {
          if (stillPlaying()) QTest::mouseRelease(boardWin->windowHandle(), button, {}, at);
        });
      if (chance(0.02)) clickLink(t + 7, boardWin->versionLabel);
      if (chance(0.004)) keyAt(t + 3, Qt::Key_Escape);
      // A quarter of the gaps are 0 to 120 ms, about one turn; a quarter fall mostly inside the
      // one-second wait; the rest mostly outlast it.
      const int gapKind = pick(0, 3);
      t += static_cast<std::uint32_t>(gapKind == 0 ? pick(0, 120) : gapKind == 1 ? pick(80, 1100)
                                                                  : pick(900, 2600));
    }
    end_ = std::max(end_, t);
    clock.at(end_, [] {});
  }

  // Whoever shows the result window gets a random answer from the player.
  void watchResult() {
    board::showResult = [this] {
      const std::uint32_t when = clock.now() + static_cast<std::uint32_t>(pick(0, 2500));
      const int way = pick(0, 2);
      // Scheduled before showModally(), so that the answer is already on the clock when the window
      // opens.
      clock.at(when, [this, way] {
        if (!resultWin->isVisible()) return;
        if (way == 0) {
          quitClicked_ = true;
          resultWin->quit();
        } else if (way == 1) {
          resultWin->playAgain();
        } else {
          resultWin->close();
        }
      });
      result::showModally();
    };
  }

  std::mt19937 rng_;
  const char* initialFlag_ = "false";
  // The previous press's tile, whose partner a cheating game presses next. Press 0 is even and
  // sets it before it is first read.
  int lastTile_ = 1;
  std::uint32_t end_ = kPlay;
  bool quitClicked_ = false;
};

class Wild : public ::testing::TestWithParam<int> {};

TEST_P(Wild, GamesKeepTheirInvariants) {
  constexpr int kGamesPerShard = 50;
  std::map<std::string, int> outcomes;
  for (int g = 0; g < kGamesPerShard; ++g) {
    // Shard 3, game 7 gets seed 157; the ranges of two shards never overlap.
    const auto seed = static_cast<std::uint32_t>(GetParam() * kGamesPerShard + g);
    // Owned by the loop body, so one game's destructor has cleared the shared windows and hooks
    // before the next constructor sets them up.
    auto game = std::make_unique<WildGame>(seed);
    game->play();
    game->check(seed);
    if (HasFatalFailure()) return;
    ++outcomes[game->outcome()];
  }
  for (const auto& [how, n] : outcomes) std::printf("%s: %d\n", how.c_str(), n);
}

// Range() leaves out its end: shards 0 to 19, seeds 0 to 999.
INSTANTIATE_TEST_SUITE_P(Shards, Wild, ::testing::Range(0, 20));

}  // namespace
