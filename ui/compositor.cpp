/*
 * Tells whether some client owns the compositing manager's selection for the X screen in use.
 * Without a Watch, each question goes to the X server; once one exists, its remembered state
 * answers. The Watch refreshes that state from XFixes events seen in Qt's native event stream and
 * queues the callback for the main loop.
 */
#include "ui/compositor.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "ui/xcb.h"

namespace ui {
namespace {

struct Selection {
  xcb_atom_t atom = XCB_ATOM_NONE;
  xcb_window_t root = XCB_NONE;
};

Selection selection(xcb_connection_t* c) {
  int screen = 0;
  char* host = nullptr;
  int display = 0;
  // With a null name the DISPLAY variable is parsed: ":0.1" gives screen 1 and so _NET_WM_CM_S1.
  // The host string is allocated only on success and is the caller's to free.
  if (xcb_parse_display(nullptr, &host, &display, &screen)) std::free(host);
  Selection s;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; it.rem && i < screen; ++i) xcb_screen_next(&it);
  // A screen number past the last root leaves root as XCB_NONE, which Watch checks before
  // subscribing.
  if (it.rem) s.root = it.data->root;
  s.atom = atom(QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen));
  return s;
}

bool ownerPresent(xcb_connection_t* c, xcb_atom_t atom) {
  // Waits for the server's answer; a failed request yields null and counts as no owner.
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr);
  const bool owned = reply && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
}

// XFixes tells every change of the selection's owner, a compositing
// manager that ends without a word included.
class Watch : public QAbstractNativeEventFilter {
 public:
  Watch(xcb_connection_t* c, std::function<void(bool)> changed)
      : connection_(c), selection_(selection(c)), changed_(std::move(changed)) {
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present || selection_.root == XCB_NONE) return;
    // XFixes expects a client to negotiate the version before its other requests; the reply itself
    // is not needed.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    // The server assigns the extension's event base, so the number is known only at run time.
    notify_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    xcb_xfixes_select_selection_input(c, selection_.root, selection_.atom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    // Asked after subscribing, so a change of owner in between still arrives as an event.
    runs_ = ownerPresent(c, selection_.atom);
    qApp->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != notify_) return false;
    auto* notice = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != selection_.atom) return false;
    // A manager that restarts may take the selection anew before its old
    // window goes: only the owner now tells.
    const bool runs = ownerPresent(connection_, selection_.atom);
    // Several notices may report one restart; the callback is queued only when the state differs
    // from the last one seen.
    if (runs != runs_) {
      runs_ = runs;
      // Windows are made again on a change: not inside Qt's event reading.
      QMetaObject::invokeMethod(qApp, [this, runs] { changed_(runs); }, Qt::QueuedConnection);
    }
    // Qt still gets the event.
    return false;
  }

  bool runs() const { return runs_; }

 private:
  xcb_connection_t* connection_;
  Selection selection_;
  std::function<void(bool)> changed_;
  int notify_ = -1;
  bool runs_ = false;
};

Watch* watch = nullptr;

}  // namespace

bool compositorRuns() {
  if (watch) return watch->runs();
  xcb_connection_t* c = xcb();
  return c && ownerPresent(c, selection(c).atom);
}

void watchCompositor(std::function<void(bool)> changed) {
  xcb_connection_t* c = xcb();
  // Only the first call that finds a connection installs a callback; later ones are ignored.
  if (!c || watch) return;
  watch = new Watch(c, std::move(changed));
}

}  // namespace ui
