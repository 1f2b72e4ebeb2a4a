#pragma once
// The game clock for tests: time moves only when the game waits, straight
// to the next thing due (a deadline, a timer tick or a scripted action), so
// whole games run in moments and every wait is exact to the millisecond.
#include <cstdint>
#include <functional>
#include <list>
#include <map>

#include "ui/clock.h"

namespace testing_support {

class VirtualClock final : public ui::Clock {
 public:
  VirtualClock();
  ~VirtualClock() override;

  std::uint32_t now() override { return now_; }
  void waitEvents(int timeoutMs) override;
  std::unique_ptr<ui::ClockTimer> makeTimer(std::function<void()> onTick) override;

  // Runs `action` when virtual time reaches `time`, inside whatever wait is running.
  void at(std::uint32_t time, std::function<void()> action);
  void after(std::uint32_t ms, std::function<void()> action) { at(now_ + ms, std::move(action)); }
  // Runs `action` when nothing else is left to happen (for instance to answer
  // a box that waits for the player). Queued handlers run in order.
  void whenIdle(std::function<void()> action);

  // Runs `hook` at the start of every wait, to watch what the game shows.
  void everyWait(std::function<void()> hook) { everyWait_ = std::move(hook); }

  // Moves time on without handling anything, as when the program is busy:
  // timers that fall due meanwhile tick once, not once per interval missed.
  void skip(std::uint32_t ms);

  // Waits as the main loop would until `done` holds; aborts the test when
  // nothing is left to happen first.
  void runUntil(const std::function<bool()>& done);
  // What the program's entry does once its main loop returns: the loop
  // ends when `quit` holds while none of the game's waits is running, and
  // then `after` runs, once.
  void whenMainLoopEnds(std::function<bool()> quit, std::function<void()> after) {
    mainLoopQuit_ = std::move(quit);
    afterMainLoop_ = std::move(after);
  }
  // Runs the main loop until time `t`.
  void runTo(std::uint32_t t);

 private:
  struct Timer {
    std::function<void()> onTick;
    bool active = false;
    int interval = 0;
    std::uint32_t due = 0;
  };
  class Handle;

  bool fireDue();
  bool nextDue(std::uint32_t& when) const;

  std::uint32_t now_ = 0;
  std::multimap<std::uint32_t, std::function<void()>> script_;
  std::list<std::function<void()>> idle_;
  std::list<Timer> timers_;
  std::function<void()> everyWait_;
  std::function<bool()> mainLoopQuit_;
  std::function<void()> afterMainLoop_;
  int waiting_ = 0;  // the waits running now, one inside another
};

}  // namespace testing_support
