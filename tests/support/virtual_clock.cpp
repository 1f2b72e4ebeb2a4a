#include "support/virtual_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

class VirtualClock::Handle final : public ui::ClockTimer {
 public:
  Handle(VirtualClock& clock, std::list<Timer>::iterator timer) : clock_(clock), timer_(timer) {}
  ~Handle() override { clock_.timers_.erase(timer_); }
  void start(int intervalMs) override {
    timer_->active = true;
    timer_->interval = intervalMs;
    timer_->due = clock_.now_ + static_cast<std::uint32_t>(intervalMs);
  }
  void stop() override { timer_->active = false; }

 private:
  VirtualClock& clock_;
  std::list<Timer>::iterator timer_;
};

VirtualClock::VirtualClock() { ui::setClock(this); }

VirtualClock::~VirtualClock() { ui::setClock(nullptr); }

std::unique_ptr<ui::ClockTimer> VirtualClock::makeTimer(std::function<void()> onTick) {
  timers_.push_back(Timer{std::move(onTick)});
  return std::make_unique<Handle>(*this, std::prev(timers_.end()));
}

void VirtualClock::at(std::uint32_t time, std::function<void()> action) {
  script_.emplace(time, std::move(action));
}

void VirtualClock::whenIdle(std::function<void()> action) { idle_.push_back(std::move(action)); }

void VirtualClock::skip(std::uint32_t ms) {
  now_ += ms;
  // A timer left overdue ticks once when events are next handled.
}

bool VirtualClock::nextDue(std::uint32_t& when) const {
  bool any = false;
  if (!script_.empty()) {
    when = script_.begin()->first;
    any = true;
  }
  for (const Timer& t : timers_)
    if (t.active && (!any || t.due < when)) {
      when = t.due;
      any = true;
    }
  return any;
}

// Fires one thing that is due now: scripted actions before timer ticks.
bool VirtualClock::fireDue() {
  if (!script_.empty() && script_.begin()->first <= now_) {
    auto action = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    action();
    return true;
  }
  for (Timer& t : timers_)
    if (t.active && t.due <= now_) {
      t.due += static_cast<std::uint32_t>(t.interval);
      if (t.due <= now_) t.due = now_ + static_cast<std::uint32_t>(t.interval);
      auto tick = t.onTick;  // the handler may stop or destroy the timer
      tick();
      return true;
    }
  return false;
}

// Like the real wait: handling whatever was pending is one pass; only when
// nothing was, time moves on to the next thing due.
void VirtualClock::waitEvents(int timeoutMs) {
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
  } nested(waiting_);
  const bool handled = QThread::currentThread()->eventDispatcher()->processEvents(QEventLoop::AllEvents);
  if (everyWait_) everyWait_();
  if (handled || fireDue() || timeoutMs == 0) return;
  std::uint32_t when = 0;
  const bool scheduled = nextDue(when);
  if (timeoutMs > 0) {
    const std::uint32_t deadline = now_ + static_cast<std::uint32_t>(timeoutMs);
    if (!scheduled || deadline < when) {
      now_ = deadline;
      return;
    }
  }
  if (scheduled) {
    now_ = std::max(now_, when);
    fireDue();
    return;
  }
  if (!idle_.empty()) {
    auto action = std::move(idle_.front());
    idle_.pop_front();
    action();
    return;
  }
  // Nothing can ever happen again: the game waits for a player the test
  // never sends. No error can unwind through the game's own loops, so stop.
  std::fprintf(stderr, "FATAL: the game waits at t=%u ms for input the test never gives\n", now_);
  std::fflush(stderr);
  std::abort();
}

void VirtualClock::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (waiting_ == 0 && mainLoopQuit_ && mainLoopQuit_()) {
      mainLoopQuit_ = nullptr;
      std::function<void()> after = std::move(afterMainLoop_);
      if (after) after();
      continue;
    }
    waitEvents(-1);
  }
}

void VirtualClock::runTo(std::uint32_t t) {
  bool reached = false;
  at(t, [&reached] { reached = true; });
  runUntil([&reached] { return reached; });
}

}  // namespace testing_support
