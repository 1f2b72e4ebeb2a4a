/*
 * Asks the X server questions over the connection Qt already holds, waiting for each reply;
 * without that connection, callers get null, no atom or no margins.
 */
#include "ui/xcb.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace ui {

xcb_connection_t* xcb() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t atom(const QByteArray& name) {
  xcb_connection_t* c = xcb();
  if (!c) return XCB_ATOM_NONE;
  // The 0 lets the server create a name it does not know yet.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return a;
}

std::optional<QMargins> frameExtents(std::uint32_t window) {
  xcb_connection_t* c = xcb();
  if (!c || !window) return {};
  // Looked up once, after the connection check, then kept for later calls.
  static const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  std::optional<QMargins> margins;
  // Four 32-bit values make 16 bytes; an unset property fails here and leaves the margins empty.
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The property runs left, right, top, bottom, but QMargins takes left, top, right, bottom: 1,
    // 2, 30, 4 becomes (1, 30, 2, 4).
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                       static_cast<int>(v[3]));
  }
  std::free(reply);
  return margins;
}

}  // namespace ui
