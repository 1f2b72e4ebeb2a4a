#pragma once
// A top-level window on a screen that lets a client place it: centred, frame
// and all, shown modally, and the message box that stays centred on the
// screen while the window manager frames it.
#include <memory>

class QWidget;

namespace ui {

class Box;

// Puts the centre of `window`'s frame on the centre of `owner` (of the
// primary screen when null), never above or left of the screen's corner.
void centreWindow(QWidget& window, const QWidget* owner);

// Shows `window` application-modal and returns when it closes; `activate`
// asks for the focus, which some window systems keep to themselves.
void showModalWindow(QWidget& window, bool activate);

std::unique_ptr<Box> screenBox();

}  // namespace ui
