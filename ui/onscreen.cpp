#include "ui/onscreen.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

#include "ui/box.h"
#include "ui/clock.h"
#include "ui/xcb.h"

namespace ui {
namespace {

// The frame as Qt knows it, where no window manager tells it; none while it
// does not hold the window.
QMargins qtFrame(const QWidget& window) {
  const QRect inside = window.geometry(), whole = window.frameGeometry();
  if (!whole.contains(inside)) return {};
  return {inside.left() - whole.left(), inside.top() - whole.top(), whole.right() - inside.right(),
          whole.bottom() - inside.bottom()};
}

// Window managers answer a new box in any order: its place, its frame, its
// activation, or some of them never; and Qt's own idea of the frame can be
// a wrapper window's passing size. The box is centred before it maps, on its
// real size and the frame the window manager last told, and again whenever
// its size or its frame changes or the window manager puts it elsewhere,
// until the player moves it. It is placed by its inside, which every window
// manager honours as given.
class ScreenBox : public Box, public QAbstractNativeEventFilter {
 public:
  ScreenBox() {
    // A window manager that tells no frame may still draw one (sway's
    // XWayland does), and then no place centres it: the box goes without.
    if (framesUntold()) {
      setWindowFlag(Qt::FramelessWindowHint);
      drawOwnCaption();
    }
    qApp->installNativeEventFilter(this);
  }
  ~ScreenBox() override { qApp->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || moved_ || !isVisible()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
    static const std::uint32_t extents = atom("_NET_FRAME_EXTENTS");
    if (property->window == internalWinId() && property->atom == extents)
      QMetaObject::invokeMethod(this, [this] { centre(); }, Qt::QueuedConnection);
    return false;
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    centre();
  }
  bool event(QEvent* event) override {
    const bool done = Box::event(event);
    if (moved_ || !isVisible()) return done;
    switch (event->type()) {
      case QEvent::Move:
        // The window manager placing it after it mapped, the first few
        // times; the player, once it stood where it was put.
        if (geometry().topLeft() == asked_)
          settled_ = windowHandle() && windowHandle()->isExposed();
        else if (settled_ || ++placings_ > 3)
          moved_ = true;
        else
          centre();
        break;
      case QEvent::Resize:
      case QEvent::WindowActivate:
        centre();
        break;
      default: break;
    }
    return done;
  }

 private:
  void centre() {
    if (moved_) return;
    QMargins frame;
    if (const auto told = frameExtents(static_cast<std::uint32_t>(internalWinId()))) {
      const qreal ratio = devicePixelRatioF();
      frame = QMargins(qRound(told->left() / ratio), qRound(told->top() / ratio),
                       qRound(told->right() / ratio), qRound(told->bottom() / ratio));
    } else if (!xcb()) {
      frame = qtFrame(*this);
    }
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect();
    const QSize whole = size().grownBy(frame);
    const QPoint corner = screen.center() - QPoint(whole.width() / 2, whole.height() / 2);
    asked_ = QPoint(std::max(screen.left(), corner.x()), std::max(screen.top(), corner.y())) +
             QPoint(frame.left(), frame.top());
    setGeometry(QRect(asked_, size()));
  }

  QPoint asked_;
  bool settled_ = false;
  bool moved_ = false;
  int placings_ = 0;
};

}  // namespace

void centreWindow(QWidget& window, const QWidget* owner) {
  // What shows of a window is its frame, where it has one.
  const QRect frame = window.frameGeometry();
  QRect over, screen;
  if (const QScreen* s = owner ? owner->screen() : QGuiApplication::primaryScreen()) screen = s->geometry();
  over = owner ? owner->geometry() : screen;
  const QPoint at = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
  window.move(std::max(screen.left(), at.x()), std::max(screen.top(), at.y()));
}

void showModalWindow(QWidget& window, bool activate) {
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  window.raise();
  if (activate) window.activateWindow();
  while (window.isVisible()) clock().waitEvents(-1);
}

std::unique_ptr<Box> screenBox() { return std::make_unique<ScreenBox>(); }

}  // namespace ui
