#pragma once
// A window of its own kept on a centre while the window manager places it.
// Window managers answer a new window in any order: its place, its frame,
// its activation, or some of them never; some put it where their own rule
// says after it mapped. The window is centred before it maps, and again
// whenever its size or its frame changes or the window manager puts it
// elsewhere, until the player moves it.

class QWidget;

namespace ui {

// Keeps the centre of `window`'s frame on the centre of `owner` (of the
// primary screen when null), never above or left of the screen's corner.
void keepCentred(QWidget& window, const QWidget* owner);

}  // namespace ui
