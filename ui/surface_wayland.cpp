// Wayland: the compositor places every window and honours no window shape
// or opacity of a client's. The outline is made of transparent pixels, a
// fade paints with alpha, and what must sit over the board (the result
// window, a box) becomes a part of the board's own surface: a panel, modal
// by keeping input from the rest of it, with a caption of its own.
#include <QWidget>
#include <QWindow>

#include "ui/box.h"
#include "ui/centring.h"
#include "ui/cutout.h"
#include "ui/keeper.h"
#include "ui/onscreen.h"
#include "ui/panel.h"
#include "ui/surface.h"
#include "ui/window.h"

namespace ui {
namespace {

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

class Wayland : public Surface {
 public:
  void adopt(QWidget& window, std::uint8_t alpha, const Outline& shape, bool shaped) override {
    if (shaped) applyShape(window, shape);
    setAlpha(window, alpha);
  }
  void setAlpha(QWidget& window, std::uint8_t alpha) override { paintAlpha(window, alpha); }
  // The mask keeps clicks off the cut-out pixels: it is the surface's input region.
  void applyShape(QWidget& window, const Outline& shape) override {
    window.setMask(shape.coarse.isEmpty() ? QRegion(-1, -1, 1, 1) : shape.coarse);
    if (isPanel(window)) return;
    keepOnce<ShapeKeeper>(window);
    cutOut(window, shape.fine, shape.ratio);
  }
  void belongTo(QWidget& window, QWidget& owner) override { makePanel(window, owner); }
  void centreOn(QWidget& window, const QWidget* owner) override {
    if (!isPanel(window)) return keepCentred(window, owner);
    centrePanel(window);
  }
  void showModal(QWidget& window) override {
    // Wayland lets no client take the focus; the compositor gives it.
    if (!isPanel(window)) return showModalWindow(window, false);
    showPanel(window);
  }
  // Boxes shown before the board are windows of their own, where the
  // compositor puts them.
  std::unique_ptr<Box> newBox(QWidget* shown) override {
    if (!shown) return screenBox();
    return panelBox(*shown);
  }
};

}  // namespace

std::unique_ptr<Surface> wayland() { return std::make_unique<Wayland>(); }

}  // namespace ui
