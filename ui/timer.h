#pragma once
// A repeating timer on the game clock, ticking while enabled. Its handler
// runs inside the guard, like every other entry into the game.
#include <functional>
#include <memory>

#include "ui/clock.h"

namespace ui {

class Timer {
 public:
  explicit Timer(std::function<void()> onTimer, int intervalMs = 1000);
  ~Timer();
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

 private:
  std::function<void()> onTimer_;
  int intervalMs_;
  bool enabled_ = false;
  std::unique_ptr<ClockTimer> timer_;
};

}  // namespace ui
