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
// does), and then no place centres it: the box goes without. Where it is
// not known yet whether the frame will be told, the box stays unseen until
// it is, or draws its own caption when it was not.
class ScreenBox : public Box {
 public:
  ScreenBox() {
    if (framesUntold()) {
      setWindowFlag(Qt::FramelessWindowHint);
      drawOwnCaption();
    } else if (framesUnknown()) {
      setWindowOpacity(0);
      awaitFrame(*this, [this](bool told) {
        if (!told) {
          const int before = contentsMargins().top();
          drawOwnCaption();
          setFixedSize(width(), height() + contentsMargins().top() - before);
        }
        setWindowOpacity(1);
      });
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
