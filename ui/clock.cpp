#include "ui/clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace ui {
namespace {

class QtTimer final : public ClockTimer {
 public:
  explicit QtTimer(std::function<void()> onTick) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
  }
  void start(int intervalMs) override { timer_.start(intervalMs); }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

// The monotonic millisecond counter. Waiting blocks in the event loop with a
// deadline, so an idle wait costs no CPU yet events are handled at once.
class RealClock final : public Clock {
 public:
  std::uint32_t now() override {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  void waitEvents(int timeoutMs) override {
    if (timeoutMs == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    QTimer wake;  // only there to end the wait at the deadline
    if (timeoutMs > 0) {
      wake.setSingleShot(true);
      wake.setTimerType(Qt::PreciseTimer);
      wake.start(timeoutMs);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

  std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTick) override {
    return std::make_unique<QtTimer>(std::move(onTick));
  }
};

RealClock realClock;
Clock* current = &realClock;

}  // namespace

Clock& clock() { return *current; }
void setClock(Clock* c) { current = c ? c : &realClock; }

namespace {
bool ending = false;
}  // namespace

void endRun(bool end) { ending = end; }

bool runEnding() { return ending; }

void Delay(unsigned ms) {
  Clock& c = clock();
  if (ending) {
    c.waitEvents(0);
    return;
  }
  const std::uint32_t start = c.now();
  std::uint32_t passed = 0;
  do {
    c.waitEvents(static_cast<int>(ms - passed));
    passed = c.now() - start;
  } while (passed < ms && !ending);
}

}  // namespace ui
