#include "ui/activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <optional>
#include <wayland-client.h>

#include "ui/keeper.h"
#include "ui/surface.h"

namespace ui {
namespace {

// Asked once it is exposed: before, a Wayland window has no surface to ask
// for, and an X window is not yet mapped.
class FirstShow : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(parent());
    if (done_) return false;
    if (watched == window && event->type() == QEvent::Show && window->isWindow() && window->windowHandle())
      window->windowHandle()->installEventFilter(this);
    if (event->type() == QEvent::Expose && watched == window->windowHandle() && window->windowHandle()->isExposed()) {
      // Once: it watches no further event of the window's.
      done_ = true;
      window->windowHandle()->removeEventFilter(this);
      window->removeEventFilter(this);
      // Wayland's plugin can only complain where the compositor has no
      // activation to offer.
      if (currentWay() != Way::wayland || activationOffered()) window->activateWindow();
    }
    return false;
  }

 private:
  bool done_ = false;
};

void noteGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, "xdg_activation_v1") == 0) *static_cast<bool*>(data) = true;
}
void forgetGlobal(void*, wl_registry*, std::uint32_t) {}

// The compositor's list, read on a connection of its own so that nothing of
// Qt's is touched.
bool readOffer() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  bool offered = false;
  static const wl_registry_listener listener{noteGlobal, forgetGlobal};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

}  // namespace

void activateWhenShown(QWidget& window) { keepOnce<FirstShow>(window); }

bool activationOffered() {
  static const bool offered =
      QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && readOffer();
  return offered;
}

}  // namespace ui
