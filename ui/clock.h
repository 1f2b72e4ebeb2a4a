#pragma once
// The one seam through which the game sees time. Every animation step,
// every wait and every clock tick reads this clock: the real one in the
// game, a virtual one in the tests, so a 60-minute game runs in seconds and
// the nesting of waits is reproduced to the millisecond.
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// A repeating timer of a clock. At most one tick is ever pending: a tick
// that falls due while no events are processed is not made up later.
class ClockTimer {
 public:
  virtual ~ClockTimer() = default;
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The millisecond tick count; it wraps at 2^32, so take differences unsigned.
  virtual std::uint32_t now() = 0;
  // Handles what is pending, then blocks until something arrives or
  // `timeoutMs` has passed (a negative timeout waits without limit).
  virtual void waitEvents(int timeoutMs) = 0;
  virtual std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTick) = 0;
};

Clock& clock();
// Installs `c` (not owned); nullptr goes back to the real clock.
void setClock(Clock* c);

// Handles events until at least `ms` have passed on the clock, at least once.
void Delay(unsigned ms);

// Once the program's main window has closed for good the run is ending:
// waits are over, so what is left of a running sequence goes through at
// once and the process ends instead of living on unseen. false starts a new
// run (tests).
void endRun(bool ending = true);
bool runEnding();

}  // namespace ui
