// Where X11 and Wayland differ for the game's windows, decided at run time
// from the platform Qt runs on. X11 (and the offscreen platform of the
// tests) has window shapes, window opacity that a window manager honours
// without compositing, and top-levels that go where they are moved. A
// Wayland client has none of that: the outline is made of transparent
// pixels, a fade paints with alpha, and the windows that must sit over the
// board become parts of the board's own surface.
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

#include "ui/window.h"

namespace ui {
namespace {

// Clears, over everything else the window draws, what its outline cuts
// away: the compositor shows the desktop through a transparent pixel.
class CutOut : public QWidget {
 public:
  static constexpr const char* kName = "cut-out";
  explicit CutOut(QWidget& window) : QWidget(&window) {
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(window.rect());
    show();
    raise();
  }
  void setAway(const QRegion& away) {
    away_ = away;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& r : away_ & event->region()) painter.fillRect(r, Qt::transparent);
  }

 private:
  QRegion away_;
};

// Wayland drops a shape given before the surface exists: it is given again
// once the window shows.
class ShapeKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) {
        const QRegion shape = handle->mask();
        handle->setMask(QRegion());
        handle->setMask(shape);
      }
    return false;
  }
};

}  // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void setAlpha(QWidget& window, std::uint8_t alpha) {
  if (onWayland()) {
    // An effect on the window paints it and its children with the alpha;
    // a window at full alpha is painted as it is, with no effect between.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(window.graphicsEffect());
    if (alpha == 255) {
      if (effect) window.setGraphicsEffect(nullptr);
      return;
    }
    if (!effect) {
      effect = new QGraphicsOpacityEffect(&window);
      window.setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha / 255.0);
    return;
  }
  window.setWindowOpacity(alpha / 255.0);
  // Qt keeps X requests until its loop runs dry, which a fade's short waits
  // never let happen: send each step to the window manager at once.
  // Only the xcb platform has a live connection; offscreen may answer with none.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* c = x11->connection()) xcb_flush(c);
}

// Qt reads an empty mask as no mask at all, so a pixel outside the window
// stands in for "nothing". The mask also keeps clicks off the cut-out
// pixels on Wayland, where it is the surface's input region.
void applyShape(QWidget& window, const QRegion& region) {
  window.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
  if (!onWayland() || !window.isWindow()) return;
  // Found by name: it has no meta-object of its own to be cast by.
  auto* cut = static_cast<CutOut*>(
      window.findChild<QWidget*>(QLatin1String(CutOut::kName), Qt::FindDirectChildrenOnly));
  if (!cut) {
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.installEventFilter(new ShapeKeeper(&window));
    cut = new CutOut(window);
  }
  cut->setAway(QRegion(window.rect()) - region);
}

void belongTo(QWidget& window, QWidget& owner) {
  const Qt::WindowFlags flags = window.windowFlags();
  // A dialog of the board's: the window manager knows whose it is, and a
  // taskbar lists the game once.
  if (!onWayland()) return window.setParent(&owner, flags | Qt::Dialog);
  window.setParent(&owner, Qt::Widget);
  window.hide();  // else it would show with the owner
}

void centreOn(QWidget& window, const QWidget* owner) {
  // What shows of a window is its frame, where it has one.
  const QRect shown = window.isWindow() ? window.frameGeometry() : window.geometry();
  const QPoint half(shown.width() / 2, shown.height() / 2);
  if (!window.isWindow()) {
    // A part of the owner's surface, placed in its coordinates.
    const QWidget& surface = *window.parentWidget();
    window.move(surface.rect().center() - half);
    return;
  }
  QRect over;
  if (owner)
    over = owner->geometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    over = screen->geometry();
  const QPoint at = over.center() - half;
  window.move(std::max(0, at.x()), std::max(0, at.y()));
}

}  // namespace ui
