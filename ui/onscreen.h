#pragma once
// A top-level window on a screen that lets a client place it: shown
// modally, and the message box centred on the screen (ui/centring.h).
#include <memory>

class QWidget;

namespace ui {

class Box;

// Shows `window` application-modal and returns when it closes; `activate`
// asks for the focus, which some window systems keep to themselves.
void showModalWindow(QWidget& window, bool activate);

std::unique_ptr<Box> screenBox();

}  // namespace ui
