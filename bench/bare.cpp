// The reference window for start-up and memory: an 809×597 frameless Qt
// Widgets window with a paintEvent and nothing else. It prints the time from
// its launch to its first frame and its peak memory, then quits; with
// --stay it stays open for an outside watcher. --text adds one label, to
// show what a window pays for its first line of text (the font database).
// Built as timpa_bench_bare_sound it also links SDL2 and opens the sound
// device once shown, as the game does: what a window with sound costs
// before any game code runs (the device only with --stay).
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#ifdef TIMPA_BENCH_SOUND
#include <SDL.h>
#endif

#include "bench/common.h"
#include "bench/loopturn.h"
#include "board/layout.h"

namespace {

#ifdef TIMPA_BENCH_SOUND
constexpr bool kSound = true;
#else
constexpr bool kSound = false;
#endif

// Filled with one colour the watcher can recognise on the screen.
constexpr QRgb kFill = 0x204060;

class Window : public QWidget {
 public:
  std::function<void()> onPaint;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (onPaint) onPaint();
    QPainter(this).fillRect(event->rect(), QColor::fromRgb(kFill));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t launched = bench::launchNs();
  const std::int64_t mainNs = bench::nowNs();
  bool stay = false, text = false;
  for (int i = 1; i < argc; ++i) {
    stay = stay || std::string(argv[i]) == "--stay";
    text = text || std::string(argv[i]) == "--text";
  }
  QApplication app(argc, argv);
  const std::int64_t appNs = bench::nowNs();
  Window w;
  w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w.setFixedSize(layout::kBoardSize);
  if (text) {
    auto* label = new QLabel(QStringLiteral("Время:"), &w);
    label->move(layout::kClockLabel);
    label->adjustSize();
  }
  std::int64_t shownNs = -1;
  bench::LoopTurn turn;
  std::int64_t paintNs = -1;
  w.onPaint = [&] {
    if (paintNs >= 0) return;
    paintNs = bench::nowNs();
    turn.atNextTurn([&] {
      if (stay) return;
      const std::int64_t frameNs = bench::nowNs();
      const std::int64_t cpuNs = bench::processCpuNs();
      std::printf(
          "BENCH {\"kind\":\"%s\",\"startup_ms\":%.3f,\"first_paint_ms\":%.3f,"
          "\"startup_cpu_ms\":%.3f,\"hwm_kb\":%ld,\"steps_ms\":{\"main\":%.3f,\"app\":%.3f,\"show\":%.3f}}\n",
          kSound ? "bare-sound-inproc" : text ? "bare-text-inproc" : "bare-inproc", launched < 0 ? -1.0 : bench::ms(frameNs - launched),
          launched < 0 ? -1.0 : bench::ms(paintNs - launched), bench::ms(cpuNs),
          bench::statusKb("self", "VmHWM"),
          launched < 0 ? -1.0 : bench::ms(mainNs - launched), bench::ms(appNs - mainNs),
          bench::ms(shownNs - appNs));
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  };
  w.show();
  shownNs = bench::nowNs();
#ifdef TIMPA_BENCH_SOUND
  // Only for the watcher: the start-up it times ends before the game's
  // first sound too.
  if (stay) QTimer::singleShot(0, [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_PauseAudioDevice(SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0), 0);
  });
#endif
  return QApplication::exec();
}
