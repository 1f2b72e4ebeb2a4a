/*
 * Makes the clock's timer on the first change of state, then starts or stops it; asking for the
 * present state does nothing.
 */
#include "ui/timer.h"

#include "ui/guard.h"

namespace ui {

Timer::Timer(std::function<void()> onTimer, int intervalMs)
    : onTimer_(std::move(onTimer)), intervalMs_(intervalMs) {}

Timer::~Timer() = default;

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!timer_) timer_ = clock().makeTimer([this] { guard(onTimer_); });
  if (on)
    timer_->start(intervalMs_);
  else
    timer_->stop();
}

}  // namespace ui
