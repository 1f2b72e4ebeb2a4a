#pragma once
// The few X requests Qt has no words for.
#include <QByteArray>
#include <QMargins>
#include <optional>
#include <cstdint>

struct xcb_connection_t;

namespace ui {

// The live X connection, or null (the offscreen and Wayland platforms).
xcb_connection_t* xcb();
// The atom of `name`, none when there is no X connection.
std::uint32_t atom(const QByteArray& name);
// The frame the window manager says it put around `window`, in X pixels;
// nothing while it has said none.
std::optional<QMargins> frameExtents(std::uint32_t window);
// On X11, whether the window manager tells no window's frame: sway's
// XWayland (which draws one all the same), no window manager at all, or one
// that lists _NET_FRAME_EXTENTS and sets it on none of the game's windows
// within a short wait after the first one mapped (compiz without its
// decorator, which draws none either). While that wait runs, it is waited
// out in the event loop; before a window mapped, the list is believed.
bool framesUntold();
// Starts noting the maps and frames of the game's windows, before the first
// one shows.
void watchFrames();

}  // namespace ui
