#pragma once
// Work the board's first frame waits for that needs nothing of the board,
// started on threads of its own as soon as the QApplication is made, while
// the board reads its pack and dresses itself. Whatever is left of it is
// waited for when this goes (as every std::async future is).
#include <future>

namespace ui {

class EarlyWork {
 public:
  EarlyWork();

 private:
  std::future<void> fonts_;
  std::future<void> sessionBus_;
};

}  // namespace ui
