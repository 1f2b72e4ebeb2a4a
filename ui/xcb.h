#pragma once
// The few X requests Qt has no words for.
#include <QByteArray>
#include <QMargins>
#include <optional>
#include <cstdint>
#include <functional>

struct xcb_connection_t;
class QWidget;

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
// that lists _NET_FRAME_EXTENTS and did not set it on a framed window of the
// game's within a short wait after it showed (compiz without its decorator,
// which draws none either).
bool framesUntold();
// Whether the window manager lists the frame extents and no window of the
// game's has shown yet whether it sets them.
bool framesUnknown();
// Calls `done` once the framed `window` has shown and its frame was told,
// or a short wait passed without; the event loop runs meanwhile.
void awaitFrame(QWidget& window, std::function<void(bool told)> done);
// Starts noting the frames told on the game's windows, before one shows.
void watchFrames();

}  // namespace ui
