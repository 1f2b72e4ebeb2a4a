/*
 * Drives the real game windows on a virtual clock and counts the work behind each wait: starting
 * up, the start sequence, one turn and the result window's first frame. Each path builds a `Game`,
 * then the QApplication, and lets `runUntil` carry the game forward, with the mouse presses
 * scheduled ahead. A path that succeeds leaves through `_Exit`, so no teardown follows the counted
 * section.
 */
#include "cost/game_paths.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "board/boardwindow.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/testing_seams.h"
#include "board/tiles.h"
#include "board/turning.h"
#include "cost/first_paint.h"
#include "cost/sections.h"
#include "result/resultwindow.h"
#include "rules/evaluation.h"
#include "support/recording_audio.h"
#include "support/virtual_clock.h"
#include "ui/application.h"
#include "ui/early.h"
#include "ui/startup.h"

namespace cost {
namespace {

// One game in the working folder (the check makes it: both packs and
// lbf.me), its windows made as the program entry makes them.
class Game {
 public:
  Game() {
    board::resetState();
    result::verdict = {};
    // A fixed seed, so each run shuffles alike and the counts can be compared.
    board::seedShuffle(20261216);
  }

  void makeWindows() {
    boardWin = std::make_unique<board::BoardWindow>();
    resultWin = std::make_unique<result::ResultWindow>(*boardWin);
    board::showResult = [] { result::showModally(); };
  }

  void startAndPlay() {
    makeWindows();
    boardWin->show();
    clock.runUntil([] { return board::state.ready; });
    if (board::state.startFailed) fail("the game did not start");
  }

  void pressTile(std::uint32_t t, int n) {
    const QPoint p = board::layoutRect(n).center();
    clock.at(t, [this, p] { QTest::mousePress(boardWin->windowHandle(), Qt::LeftButton, {}, p); });
    clock.at(t + 30, [this, p] { QTest::mouseRelease(boardWin->windowHandle(), Qt::LeftButton, {}, p); });
  }

  [[noreturn]] static void fail(const char* why) {
    std::fprintf(stderr, "timpa_cost_driver: %s\n", why);
    std::exit(1);
  }

  testing_support::VirtualClock clock;
  testing_support::RecordingAudio audio;
  std::unique_ptr<board::BoardWindow> boardWin;
  std::unique_ptr<result::ResultWindow> resultWin;
};

}  // namespace

int startUp(int& argc, char** argv) {
  timpa_cost_begin_at_start("startup_app");
  ui::keepThreadsSmall();
  if (!ui::readyForWindows()) Game::fail("no display");
  Game game;
  QApplication app(argc, argv);
  ui::nameApplication();
  const ui::EarlyWork early;
  timpa_cost_end("startup_app");

  timpa_cost_begin("first_frame");
  game.makeWindows();
  FirstPaint painted(*game.boardWin);
  game.clock.everyWait([&painted] {
    if (!painted.seen) return;
    timpa_cost_end("first_frame");
    // `_Exit` need not flush stdio, so that is done by hand first.
    std::fflush(nullptr);
    std::_Exit(0);
  });
  game.boardWin->show();
  // This condition is never met: the way out is the handler above, once the board has painted.
  game.clock.runUntil([] { return false; });
  return 1;
}

int startSequence(int& argc, char** argv) {
  ui::keepThreadsSmall();
  Game game;
  QApplication app(argc, argv);
  ui::nameApplication();
  timpa_cost_begin("start_sequence");
  game.startAndPlay();
  timpa_cost_end("start_sequence");
  std::fflush(nullptr);
  std::_Exit(0);
}

int oneTurn(int& argc, char** argv) {
  ui::keepThreadsSmall();
  Game game;
  QApplication app(argc, argv);
  ui::nameApplication();
  game.startAndPlay();
  // Finds the first tile that does not match tile 1: if 1 and 2 are a pair it stops at 3, as each
  // picture lies on two tiles only.
  int second = 2;
  while (board::deck.cards[second] == board::deck.cards[1]) ++second;
  const std::uint32_t t = game.clock.now() + 100;
  timpa_cost_begin("turn");
  game.pressTile(t, 1);
  game.pressTile(t + 200, second);
  game.clock.runUntil([] { return board::turn.moves == 2 && board::turn.openTurns == 0; });
  timpa_cost_end("turn");
  // The windows are left as they are: taking them down is no part of a turn.
  std::fflush(nullptr);
  std::_Exit(0);
}

int resultWindow(int& argc, char** argv) {
  ui::keepThreadsSmall();
  Game game;
  QApplication app(argc, argv);
  ui::nameApplication();
  game.startAndPlay();
  FirstPaint painted(*game.resultWin);
  bool counting = false;
  // Set after `startAndPlay`, whose `makeWindows` would otherwise overwrite it. `counting` goes up
  // before the modal call, which does not return until the window closes.
  board::showResult = [&counting] {
    counting = true;
    timpa_cost_begin("result");
    result::showModally();
  };
  game.clock.everyWait([&] {
    if (!counting || !painted.seen) return;
    timpa_cost_end("result");
    std::fflush(nullptr);
    std::_Exit(0);
  });
  // Indexed by the picture's number, with slot 0 unused. Tiles are numbered from 1, so 0 marks a
  // free half: picture 7 on tiles 4 and 9 ends as {4, 9}.
  std::vector<std::pair<int, int>> pairs(rules::kPairs + 1, {0, 0});
  for (int n = 1; n <= rules::kTiles; ++n) {
    auto& p = pairs[static_cast<std::size_t>(std::stoi(board::deck.cards[n]))];
    (p.first ? p.second : p.first) = n;
  }
  const std::uint32_t from = game.clock.now() + 100;
  for (int k = 1; k <= rules::kPairs; ++k) {
    // Pairs start 1300 ms apart with 200 between their two presses, which leaves 1100 for the
    // turning and the 400 ms pause after a find. The last pair starts 22100 ms after `from`.
    game.pressTile(from + 1300 * static_cast<std::uint32_t>(k - 1), pairs[k].first);
    game.pressTile(from + 1300 * static_cast<std::uint32_t>(k - 1) + 200, pairs[k].second);
  }
  game.clock.runUntil([] { return false; });
  return 1;
}

}  // namespace cost
