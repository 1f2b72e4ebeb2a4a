#pragma once
// A paint event says a frame has begun; the frame is in the X server's hands
// once the loop that dispatched it asks for more work. This runs callbacks
// at that next turn of the event loop, nested loops included.
#include <QAbstractEventDispatcher>
#include <QObject>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

class LoopTurn : public QObject {
 public:
  LoopTurn() {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
              if (next_.empty()) return;
              std::vector<std::function<void()>> due;
              due.swap(next_);
              for (auto& f : due) f();
            });
  }
  void atNextTurn(std::function<void()> f) { next_.push_back(std::move(f)); }

 private:
  std::vector<std::function<void()>> next_;
};

}  // namespace bench
