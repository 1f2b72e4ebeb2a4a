// F1 on the board: the rules window, modal like the about box, the game
// clock counting under it; never during the start sequence, while a box or
// the result window has the input, nor on the board's way out.
#include <QApplication>
#include <QTest>

#include "board/clock.h"
#include "board/game.h"
#include "board/turning.h"
#include "ruleswindow/window.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;  // the start sequence is over

class Rules : public GameTest {
 protected:
  // The rules window on screen, if any.
  static ruleswindow::RulesWindow* shown() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* r = dynamic_cast<ruleswindow::RulesWindow*>(w); r && r->isVisible()) return r;
    return nullptr;
  }
  void closeRules(std::uint32_t t, Qt::Key key = Qt::Key_Escape) {
    clock.at(t, [key] {
      if (ruleswindow::RulesWindow* r = shown()) QTest::keyClick(r->windowHandle(), key);
    });
  }
  // Whether the rules showed at `t`, noted into `seen`.
  void look(std::uint32_t t, bool& seen) {
    clock.at(t, [&seen] { seen = shown() != nullptr; });
  }
};

TEST_F(Rules, F1InPlayHoldsTheTurnWhileTheClockCounts) {
  const std::uint32_t t = kPlay + 1000;
  start();
  pressTile(t, 5);
  keyAt(t + 200, Qt::Key_F1);
  pressTile(t + 1500, 7);  // the board takes no press while the rules are up
  keyAt(t + 1600, Qt::Key_Escape);
  QString title;
  bool modal = false, boardsDialog = false;
  int elapsedAtOpen = -1, elapsedLater = -1, widthHeld = 0;
  clock.at(t + 300, [&] {
    if (ruleswindow::RulesWindow* r = shown()) {
      title = r->windowTitle();
      modal = QApplication::activeModalWidget() == r;
      boardsDialog = r->windowType() == Qt::Dialog && r->parentWidget() == boardWin.get();
    }
    elapsedAtOpen = board::played.elapsed;
  });
  clock.at(t + 5300, [&] {
    elapsedLater = board::played.elapsed;
    widthHeld = boardWin->tiles[5].width;
  });
  closeRules(t + 5400);
  bool openAfter = true;
  look(t + 5500, openAfter);
  clock.runTo(t + 7000);

  EXPECT_EQ(title, QStringLiteral("Правила"));
  EXPECT_TRUE(modal);
  EXPECT_TRUE(boardsDialog) << "the board's dialog: the taskbar lists the game once";
  EXPECT_EQ(elapsedLater - elapsedAtOpen, 5) << "the clock counts under the rules";
  EXPECT_EQ(widthHeld, -71) << "the first tile's wait is held, face up";
  EXPECT_FALSE(openAfter) << "Esc closes the rules";
  EXPECT_EQ(boardWin->tiles[5].width, 73) << "and the turn goes on: the tile turns back";
  EXPECT_EQ(board::turn.moves, 1);
  EXPECT_FALSE(boardClosed()) << "Esc under the rules did not reach the board";
}

// No key does anything during the start sequence: F1 at any moment of it
// opens nothing and moves none of its times.
struct Moment {
  const char* name;
  std::uint32_t at;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class InTheStart : public Rules, public ::testing::WithParamInterface<Moment> {};

TEST_P(InTheStart, F1DoesNothing) {
  const std::uint32_t t = GetParam().at;
  keyAt(t, Qt::Key_F1);
  bool seen = true;
  look(t + 100, seen);
  closeRules(t + 2000);  // were they up, the test goes on to fail, not wait
  startAndPlay();
  const std::uint32_t readyAt = clock.now();
  keyAt(readyAt + 500, Qt::Key_F1);
  bool seenInPlay = false;
  look(readyAt + 600, seenInPlay);
  closeRules(readyAt + 700);
  clock.runTo(readyAt + 800);

  EXPECT_FALSE(seen);
  EXPECT_EQ(readyAt, testing_support::kPlay) << "the start sequence kept its times";
  EXPECT_TRUE(seenInPlay) << "once play has begun F1 opens the rules";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, InTheStart,
    ::testing::Values(Moment{"fade_in", testing_support::kFadeMs / 2},
                      Moment{"backs_laid", testing_support::kBacksStart + 100},
                      Moment{"opening_sweep", testing_support::kOpeningStart + 1000},
                      Moment{"hold", testing_support::kHoldStart + 1500},
                      Moment{"closing_sweep", testing_support::kClosingStart + 500},
                      Moment{"last_turn_back", testing_support::kPlay - 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct Holder {
  const char* name;
  bool resultWindow;  // else the about box
};

void PrintTo(const Holder& h, std::ostream* os) { *os << h.name; }

class WhileHeld : public Rules, public ::testing::WithParamInterface<Holder> {};

TEST_P(WhileHeld, F1IsIgnored) {
  answerAfterMs = 3000;
  std::uint32_t t = kPlay + 1000;
  start();
  if (GetParam().resultWindow) {
    const std::uint32_t last = kPlay + 30000;
    playAllPairs(kPlay, kPlay + 500, last, last + 200);
    t = last + 200 + 90 + 180 + 510 + 200;  // the result window has faded in
  } else {
    clickLink(t - 300, boardWin->versionLabel);
  }
  // Pressed where the player's keys go then, and on the board behind.
  clock.at(t, [] {
    if (QWidget* modal = QApplication::activeModalWidget())
      QTest::keyClick(modal->windowHandle(), Qt::Key_F1);
  });
  keyAt(t + 100, Qt::Key_F1);
  bool seen = true, heldBy = false;
  look(t + 500, seen);
  clock.at(t + 500, [&] {
    const QWidget* modal = QApplication::activeModalWidget();
    heldBy = GetParam().resultWindow ? modal == resultWin.get() : !boxes.empty();
  });
  closeRules(t + 600);  // were they up, the test goes on to fail, not wait
  if (GetParam().resultWindow) clickLink(t + 1000, resultWin->quitLink);
  clock.runTo(t + 3000);

  EXPECT_TRUE(heldBy) << "the input was held when F1 came";
  EXPECT_FALSE(seen);
}

INSTANTIATE_TEST_SUITE_P(ByABoxOrTheResult, WhileHeld,
                         ::testing::Values(Holder{"about box", false}, Holder{"result window", true}));

}  // namespace
