// X11 with a compositing manager: drawn as on Wayland, with transparent
// pixels where the outline cuts and fades painted with alpha, since not
// every compositing manager honours a window shape or opacity (some paint
// the cut-out black, or a shadow over it). The shape only keeps clicks off
// the cut-out pixels, as the window's input region.
#include <QBackingStore>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "ui/clock.h"
#include "ui/cutout.h"
#include "ui/keeper.h"
#include "ui/panel.h"
#include "ui/surface_x11.h"
#include "ui/xcb.h"

namespace ui {
namespace {

constexpr const char* kInput = "timpa-input";

// In the X window's own pixels, which Qt's scale factor makes larger.
void setInput(QWidget& window, const QRegion& shape) {
  xcb_connection_t* c = xcb();
  if (!c || !window.internalWinId()) return;
  const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  std::vector<xcb_rectangle_t> rects;
  for (const QRect& logical : shape) {
    const QRect r = covering(logical, ratio);
    rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                     static_cast<uint16_t>(r.height())});
  }
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window.internalWinId()), 0, 0,
                       static_cast<uint32_t>(rects.size()), rects.data());
  xcb_flush(c);
}

// The X window is made as the window first shows, and made again when it
// takes an alpha channel: its input region goes with each new one.
class InputKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      const QVariant input = window->property(kInput);
      if (input.isValid()) setInput(*window, input.value<QRegion>());
    }
    return false;
  }
};

// Some compositing managers (mutter) lose part of the damage of a burst of
// small paints, such as a tile's turn, and go on showing a step of it once
// the board stands still. The window's pixels are right; sending them once
// more after the burst gives the compositor a damage it does not lose.
class Resender : public QObject {
 public:
  static constexpr int kQuietMs = 100;
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (!timer_) timer_ = clock().makeTimer([this] { resend(); });
    timer_->start(kQuietMs);
    return false;
  }

 private:
  void resend() {
    timer_->stop();
    auto* w = static_cast<QWidget*>(parent());
    if ( !w->isVisible() || !w->backingStore() || !w->windowHandle()) return;
    w->backingStore()->flush(QRegion(w->rect()), w->windowHandle());
    if (xcb_connection_t* c = xcb()) xcb_flush(c);
  }

  std::unique_ptr<ClockTimer> timer_;
};

// Only a window made with an alpha channel shows the desktop through it:
// one already on screen is made again, where it was.
struct Remake : QWidget {
  using QWidget::destroy;
};
void takeAlphaChannel(QWidget& window) {
  if (window.testAttribute(Qt::WA_TranslucentBackground)) return;
  if (!window.testAttribute(Qt::WA_WState_Created)) {
    window.setAttribute(Qt::WA_TranslucentBackground);
    return;
  }
  const bool shown = window.isVisible();
  if (shown) window.hide();
  (window.*(&Remake::destroy))(true, true);
  window.setAttribute(Qt::WA_TranslucentBackground);
  if (!shown) return;
  window.show();
  // Its dialogs belong to the new X window.
  for (QWidget* dialog : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (dialog->isWindow() && dialog->windowHandle())
      dialog->windowHandle()->setTransientParent(window.windowHandle());
}

class CompositedX11 : public PlainX11 {
 public:
  void adopt(QWidget& window, std::uint8_t alpha, const Outline& shape, bool shaped) override {
    if (!isPanel(window)) {
      window.setWindowOpacity(1.0);
      takeAlphaChannel(window);
      keepOnce<InputKeeper>(window);
      keepOnce<Resender>(window);
    }
    if (shaped) applyShape(window, shape);
    setAlpha(window, alpha);
  }
  void setAlpha(QWidget& window, std::uint8_t alpha) override {
    paintAlpha(window, alpha);
    // Painted now and sent at once: a fade's short waits never let Qt's
    // loop run dry, which is when it would send it.
    window.repaint();
    if (xcb_connection_t* c = xcb()) xcb_flush(c);
  }
  // Clicks may stay at the window's own density.
  void applyShape(QWidget& window, const Outline& shape) override {
    // A panel is cut by its mask, in its window's pixels.
    if (isPanel(window)) return PlainX11::applyShape(window, shape);
    window.clearMask();
    cutOut(window, shape.fine, shape.ratio);
    window.setProperty(kInput, QVariant::fromValue(shape.coarse));
    setInput(window, shape.coarse);
  }
};

}  // namespace

std::unique_ptr<Surface> compositedX11() { return std::make_unique<CompositedX11>(); }

}  // namespace ui
