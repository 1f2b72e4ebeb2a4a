#include "ui/centring.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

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

// Qt's own idea of the frame can be a wrapper window's passing size: the
// frame the window manager last told counts. The window is placed by its
// inside, which every window manager honours as given.
class Centring : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Centring(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    qApp->installNativeEventFilter(this);
  }
  ~Centring() override { qApp->removeNativeEventFilter(this); }

  void restart(const QWidget* owner) {
    owner_ = owner;
    settled_ = moved_ = false;
    placings_ = 0;
    centre();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || moved_ || !window_.isVisible()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
    static const std::uint32_t extents = atom("_NET_FRAME_EXTENTS");
    // Matched only once the window has an X window of its own.
    if (window_.internalWinId() && property->window == window_.internalWinId() && property->atom == extents)
      QMetaObject::invokeMethod(this, [this] { centre(); }, Qt::QueuedConnection);
    return false;
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (moved_) return false;
    switch (event->type()) {
      case QEvent::Show: centre(); break;
      case QEvent::Move:
        if (!window_.isVisible()) break;
        // The window manager placing it after it mapped, the first few
        // times; the player, once it stood where it was put.
        if (window_.geometry().topLeft() == asked_)
          settled_ = window_.windowHandle() && window_.windowHandle()->isExposed();
        else if (settled_ || ++placings_ > 3)
          moved_ = true;
        else
          centre();
        break;
      case QEvent::Resize:
      case QEvent::WindowActivate:
        if (window_.isVisible()) centre();
        break;
      default: break;
    }
    return false;
  }

 private:
  void centre() {
    if (moved_) return;
    QMargins frame;
    if (const auto told = frameExtents(static_cast<std::uint32_t>(window_.internalWinId()))) {
      const qreal ratio = window_.devicePixelRatioF();
      frame = QMargins(qRound(told->left() / ratio), qRound(told->top() / ratio), qRound(told->right() / ratio),
                       qRound(told->bottom() / ratio));
    } else if (!xcb()) {
      frame = qtFrame(window_);
    }
    const QScreen* s = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect();
    const QRect over = owner_ ? owner_->geometry() : screen;
    const QSize whole = window_.size().grownBy(frame);
    const QPoint corner = over.center() - QPoint(whole.width() / 2, whole.height() / 2);
    asked_ = QPoint(std::max(screen.left(), corner.x()), std::max(screen.top(), corner.y())) +
             QPoint(frame.left(), frame.top());
    window_.setGeometry(QRect(asked_, window_.size()));
  }

  QWidget& window_;
  QPointer<const QWidget> owner_;
  QPoint asked_;
  bool settled_ = false;
  bool moved_ = false;
  int placings_ = 0;
};

}  // namespace

void keepCentred(QWidget& window, const QWidget* owner) {
  Centring* centring = nullptr;
  for (QObject* child : window.children())
    if (auto* c = dynamic_cast<Centring*>(child)) centring = c;
  if (!centring) centring = new Centring(window);
  centring->restart(owner);
}

}  // namespace ui
