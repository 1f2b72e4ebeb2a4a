// What the window manager tells of the frames it draws: it lists
// _NET_FRAME_EXTENTS in the root's _NET_SUPPORTED and sets it on each window
// it frames as it maps it. Some set it on no window without a frame (KWin,
// mutter), so only a framed window of the game's own shows whether they
// keep their word.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

#include "ui/clock.h"
#include "ui/xcb.h"

namespace ui {
namespace {

// A window manager tells the extents in the same turn as it maps a window;
// this leaves room for a busy machine.
constexpr int kWaitMs = 500;

bool told = false;
bool untold = false;

bool listed(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return false;
  const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, screen->root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024), nullptr);
  bool found = false;
  if (reply && reply->format == 32) {
    const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / 4;
    found = std::find(v, v + n, extents) != v + n;
  }
  std::free(reply);
  return found;
}

// Extents told on any window of the game's.
bool extentsTold(void* message) {
  static const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
  auto* event = static_cast<xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
  return property->atom == extents && property->state == XCB_PROPERTY_NEW_VALUE;
}

class Watch : public QAbstractNativeEventFilter {
 public:
  Watch() { qApp->installNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!told && type == "xcb_generic_event_t" && extentsTold(message)) told = true;
    return false;
  }
};

// Waits, from the window's first exposure on, for the frame to be told.
class FrameWait : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameWait(QWidget& window, std::function<void(bool)> done) : QObject(&window), done_(std::move(done)) {
    window.installEventFilter(this);
    qApp->installNativeEventFilter(this);
  }
  ~FrameWait() override { qApp->removeNativeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(parent());
    if (watched == window && event->type() == QEvent::Show && window->windowHandle())
      window->windowHandle()->installEventFilter(this);
    if (event->type() == QEvent::Expose && !timer_ && watched == window->windowHandle() &&
        window->windowHandle()->isExposed()) {
      if (told) return finish(true), false;
      timer_ = clock().makeTimer([this] { finish(told); });
      timer_->start(kWaitMs);
    }
    return false;
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // Answered outside Qt's reading of the X events.
    if (type == "xcb_generic_event_t" && extentsTold(message))
      QMetaObject::invokeMethod(this, [this] { finish(true); }, Qt::QueuedConnection);
    return false;
  }

 private:
  void finish(bool frameTold) {
    if (finished_) return;
    finished_ = true;
    if (timer_) timer_->stop();
    (frameTold ? told : untold) = true;
    done_(frameTold);
  }

  std::function<void(bool)> done_;
  std::unique_ptr<ClockTimer> timer_;
  bool finished_ = false;
};

}  // namespace

void watchFrames() {
  static Watch* watch = nullptr;
  if (!watch && xcb()) watch = new Watch;
}

bool framesUntold() {
  xcb_connection_t* c = xcb();
  if (!c) return false;
  return !listed(c) || (untold && !told);
}

bool framesUnknown() {
  xcb_connection_t* c = xcb();
  return c && !told && !untold && listed(c);
}

void awaitFrame(QWidget& window, std::function<void(bool told)> done) { new FrameWait(window, std::move(done)); }

}  // namespace ui
