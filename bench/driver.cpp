// The whole game in this process, made exactly as the program entry makes
// it and watched only from outside its code: event filters on the board and
// its instruction label, the window's opacity, the event loop's turns. After
// the start sequence it presses tiles through the X server and times each
// press to the first frame of that tile's turn. Run it in a game folder.
// Usage: timpa_bench_driver [PRESSES | --startup]   (prints a "BENCH {json}"
// line; --startup stops at the board's first frame)
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/common.h"
#include "bench/loopturn.h"
#include "bench/xtest.h"
#include "board/boardwindow.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/tiles.h"
#include "board/turning.h"
#include "media/oserror.h"
#include "result/resultwindow.h"
#include "ui/application.h"
#include "ui/early.h"
#include "ui/startup.h"

namespace {

using bench::nowNs;

const QString kPlayText =
    QStringLiteral("Теперь постарайтесь открыть все плитки попарно. Выход: Esc");

struct Press {
  int tile = 0;
  std::int64_t sent = -1, received = -1, painted = -1, framed = -1;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::max<std::size_t>(rank, 1) - 1];
}

class Driver : public QObject {
 public:
  // Stamps of the program entry's steps, for telling where start-up goes.
  struct Steps {
    std::int64_t main = -1, app = -1, boardWin = -1, resultWin = -1, shown = -1;
  };

  Driver(board::BoardWindow& form, std::int64_t launched, int presses, Steps steps)
      : form_(form), launched_(launched), wanted_(presses), steps_(steps) {
    form_.installEventFilter(this);
    form_.instructionLabel->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
              // The start sequence has returned to the main loop.
              if (readyState_ >= 0 || !board::state.ready) return;
              readyState_ = nowNs();
              QTimer::singleShot(1000, this, [this] { startPresses(); });
            });
  }

  void setShown(std::int64_t t) { steps_.shown = t; }

  // The fade-in's first step is the start of the timed sequence.
  void watchOpacity() {
    connect(form_.windowHandle(), &QWindow::opacityChanged, this, [this](qreal o) {
      if (fadeStart_ < 0 && o > 0) {
        fadeStart_ = nowNs();
        cpuFade_ = bench::processCpuNs();
      }
      if (fadeEnd_ < 0 && o >= 1.0) fadeEnd_ = nowNs();
    });
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &form_ && e->type() == QEvent::Paint) {
      const std::int64_t t = nowNs();
      const QRect exposed = static_cast<QPaintEvent*>(e)->rect();
      if (firstPaint_ < 0) {
        firstPaint_ = t;
        turn_.atNextTurn([this] {
          firstFrame_ = nowNs();
          if (wanted_ < 0) startupOnly();
        });
      }
      // The clock label's repaints reach the board too; only a paint over
      // the pressed tile is its turn.
      if (!presses_.empty()) {
        Press& p = presses_.back();
        if (p.sent >= 0 && p.painted < 0 && exposed.intersects(board::layoutRect(p.tile))) {
          p.painted = t;
          const std::size_t i = presses_.size() - 1;
          turn_.atNextTurn([this, i] { presses_[i].framed = nowNs(); });
        }
      }
    } else if (o == &form_ && e->type() == QEvent::MouseButtonPress) {
      if (!presses_.empty() && presses_.back().sent >= 0 && presses_.back().received < 0)
        presses_.back().received = nowNs();
    } else if (o == form_.instructionLabel && e->type() == QEvent::Paint && readyLabel_ < 0 &&
               form_.instructionLabel->text() == kPlayText) {
      readyLabel_ = nowNs();
      cpuReady_ = bench::processCpuNs();
    }
    return false;
  }

 private:
  void startPresses() {
    if (!input_.open()) {
      std::fprintf(stderr, "timpa_bench_driver: no XTEST (libXtst.so.6) or no display\n");
      finish();
      return;
    }
    connect(&ticker_, &QTimer::timeout, this, [this] { step(); });
    ticker_.start(10);
  }

  // Two different pictures per attempt, so no pair is ever found and the
  // board stays full: the first tile, then the second while the first is
  // held open. Each press waits for the game to take presses again, so a
  // slow machine delays the presses instead of losing them.
  void step() {
    using board::turn;
    const std::int64_t t = nowNs();
    if (static_cast<int>(presses_.size()) >= wanted_ && phase_ != Phase::Second) {
      if (turn.openTurns == 0) {
        ticker_.stop();
        QTimer::singleShot(1000, this, [this] { finish(); });
      }
      return;
    }
    switch (phase_) {
      case Phase::Idle:
        if (turn.openTurns != 0 || t < nextAt_) return;
        first_ = (2 * attempt_++) % rules::kTiles + 1;
        press(first_);
        phase_ = Phase::First;
        return;
      case Phase::First:
        // Held open: turned up and waiting its second.
        if (turn.openTurns != 2 || presses_.back().framed < 0) return;
        if (static_cast<int>(presses_.size()) < wanted_) {
          int second = first_ % rules::kTiles + 1;
          while (board::deck.cards[second] == board::deck.cards[first_]) second = second % rules::kTiles + 1;
          press(second);
        }
        phase_ = Phase::Second;
        return;
      case Phase::Second:
        if (turn.openTurns != 0) return;
        nextAt_ = t + 200'000'000;
        phase_ = Phase::Idle;
        return;
    }
  }

  // The pointer arrives first, so the press is the only event being timed.
  void press(int tile) {
    // XTEST takes the screen's own pixels; Qt's positions are scaled ones.
    const QPoint c = form_.mapToGlobal(board::layoutRect(tile).center()) * form_.devicePixelRatioF();
    input_.moveTo(c.x(), c.y());
    presses_.push_back(Press{tile});
    QTimer::singleShot(20, this, [this] {
      presses_.back().sent = nowNs();
      input_.button(true);
    });
    QTimer::singleShot(50, this, [this] { input_.button(false); });
  }

  void startupOnly() {
    const std::int64_t cpu = bench::processCpuNs();
    std::printf(
        "BENCH {\"kind\":\"game-inproc-startup\",\"startup_ms\":%.3f,\"startup_cpu_ms\":%.3f,"
        "\"steps_ms\":{\"main\":%.3f,\"app\":%.3f,\"form1\":%.3f,\"form2\":%.3f,\"show\":%.3f}}\n",
        launched_ < 0 ? -1.0 : bench::ms(firstFrame_ - launched_), bench::ms(cpu),
        launched_ < 0 ? -1.0 : bench::ms(steps_.main - launched_), bench::ms(steps_.app - steps_.main),
        bench::ms(steps_.boardWin - steps_.app), bench::ms(steps_.resultWin - steps_.boardWin),
        bench::ms(steps_.shown - steps_.resultWin));
    std::fflush(stdout);
    std::_Exit(0);
  }

  void finish() {
    std::vector<double> full, game;
    int lost = 0;
    for (const Press& p : presses_) {
      if (p.framed < 0 || p.received < 0) {
        ++lost;
        continue;
      }
      full.push_back(bench::ms(p.framed - p.sent));
      game.push_back(bench::ms(p.painted - p.received));
    }
    auto since = [](std::int64_t a, std::int64_t b) { return a < 0 || b < 0 ? -1.0 : bench::ms(a - b); };
    std::printf(
        "BENCH {\"kind\":\"game-inproc\",\"startup_ms\":%.3f,\"first_paint_ms\":%.3f,"
        "\"fade_ms\":%.3f,\"wall_ms\":%.3f,\"wall_state_ms\":%.3f,\"cpu_start_ms\":%.3f,"
        "\"presses\":%zu,\"lost\":%d,\"press_p50_ms\":%.3f,\"press_p95_ms\":%.3f,"
        "\"press_max_ms\":%.3f,\"press_game_p95_ms\":%.3f,\"hwm_kb\":%ld,"
        "\"steps_ms\":{\"main\":%.3f,\"app\":%.3f,\"form1\":%.3f,\"form2\":%.3f,\"show\":%.3f}}\n",
        since(firstFrame_, launched_), since(firstPaint_, launched_), since(fadeEnd_, fadeStart_),
        since(readyLabel_, fadeStart_), since(readyState_, fadeStart_),
        cpuReady_ < 0 || cpuFade_ < 0 ? -1.0 : bench::ms(cpuReady_ - cpuFade_), presses_.size(),
        lost, percentile(full, 0.5), percentile(full, 0.95), percentile(full, 1.0),
        percentile(game, 0.95), bench::statusKb("self", "VmHWM"), since(steps_.main, launched_),
        since(steps_.app, steps_.main), since(steps_.boardWin, steps_.app), since(steps_.resultWin, steps_.boardWin),
        since(steps_.shown, steps_.resultWin));
    std::fflush(stdout);
    // The game's only ways out write the level file or open boxes; a
    // measuring run just stops.
    std::_Exit(0);
  }

  board::BoardWindow& form_;
  std::int64_t launched_;
  int wanted_;
  Steps steps_;
  bench::LoopTurn turn_;
  bench::FakeInput input_;
  std::vector<Press> presses_;
  enum class Phase { Idle, First, Second } phase_ = Phase::Idle;
  QTimer ticker_;
  int attempt_ = 0, first_ = 0;
  std::int64_t nextAt_ = 0;
  std::int64_t firstPaint_ = -1, firstFrame_ = -1, fadeStart_ = -1, fadeEnd_ = -1;
  std::int64_t readyLabel_ = -1, readyState_ = -1, cpuFade_ = -1, cpuReady_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t launched = bench::launchNs();
  Driver::Steps steps;
  steps.main = nowNs();
  const std::string arg = argc > 1 ? argv[1] : "100";
  const int presses = arg == "--startup" ? -1 : std::atoi(arg.c_str());
  // As the program entry does, step for step.
  media::ignoreWriteSignals();
  ui::keepThreadsSmall();
  if (!ui::readyForWindows()) return 1;
  QApplication app(argc, argv);
  ui::nameApplication();
  const ui::EarlyWork early;
  steps.app = nowNs();
  board::BoardWindow boardWin;
  steps.boardWin = nowNs();
  result::ResultWindow resultWin(boardWin);
  board::showResult = [] { result::showModally(); };
  steps.resultWin = nowNs();
  Driver driver(boardWin, launched, presses, steps);
  boardWin.show();
  driver.setShown(nowNs());
  driver.watchOpacity();
  return QApplication::exec();
}
