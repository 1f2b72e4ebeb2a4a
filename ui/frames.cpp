// What the window manager tells of the frames it draws: it lists
// _NET_FRAME_EXTENTS in the root's _NET_SUPPORTED and sets it on each window
// as it takes it, before or as it maps it.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

#include "ui/clock.h"
#include "ui/xcb.h"

namespace ui {
namespace {

// A window manager sets the extents in the same turn as it maps the window;
// this leaves room for a busy machine.
constexpr std::uint32_t kWaitMs = 500;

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

// The first map of a window of the game's by the window manager, and the
// first frame it told.
class FrameNews : public QAbstractNativeEventFilter {
 public:
  FrameNews() : extents_(atom("_NET_FRAME_EXTENTS")) { qApp->installNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (told_ || type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        // Told to a window about itself: one of the game's.
        auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->event == map->window && !map->override_redirect && !mappedAt_) mappedAt_ = clock().now();
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (property->atom == extents_ && property->state == XCB_PROPERTY_NEW_VALUE) told_ = true;
        break;
      }
      default: break;
    }
    return false;
  }

  // Whether a frame was told, waiting for the news while the first window
  // has not been shown for long.
  bool told() {
    if (told_ || !mappedAt_) return true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->internalWinId() && frameExtents(static_cast<std::uint32_t>(w->internalWinId())))
        return told_ = true;
    for (;;) {
      const std::uint32_t waited = clock().now() - *mappedAt_;
      if (told_ || waited >= kWaitMs) return told_;
      clock().waitEvents(static_cast<int>(kWaitMs - waited));
    }
  }

 private:
  xcb_atom_t extents_;
  bool told_ = false;
  std::optional<std::uint32_t> mappedAt_;
};

FrameNews* news = nullptr;

}  // namespace

void watchFrames() {
  if (!news && xcb()) news = new FrameNews;
}

bool framesUntold() {
  xcb_connection_t* c = xcb();
  if (!c) return false;
  if (!listed(c)) return true;
  return news && !news->told();
}

}  // namespace ui
