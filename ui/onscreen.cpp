#include "ui/onscreen.h"

#include <QWidget>

#include "ui/box.h"
#include "ui/centring.h"
#include "ui/clock.h"
#include "ui/xcb.h"

namespace ui {
namespace {

// A box of the window manager's own framing, centred on the screen. A
// window manager that tells no frame may still draw one (sway's XWayland
// does), and then no place centres it: the box goes without.
class ScreenBox : public Box {
 public:
  ScreenBox() {
    if (framesUntold()) {
      setWindowFlag(Qt::FramelessWindowHint);
      drawOwnCaption();
    }
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    keepCentred(*this, nullptr);
  }
};

}  // namespace

void showModalWindow(QWidget& window, bool activate) {
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  window.raise();
  if (activate) window.activateWindow();
  while (window.isVisible()) clock().waitEvents(-1);
}

std::unique_ptr<Box> screenBox() { return std::make_unique<ScreenBox>(); }

}  // namespace ui
