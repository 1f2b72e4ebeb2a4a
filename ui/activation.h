#pragma once
// A window of the game's asks for the keys once it first shows: some window
// managers (fvwm as it comes) and compositors give a new window none until
// it is clicked. On X11 it is activated as a modal box is; on Wayland it
// asks through the activation protocol where the compositor offers it.

class QWidget;

namespace ui {

void activateWhenShown(QWidget& window);

// Whether the Wayland compositor offers the activation protocol.
bool activationOffered();

}  // namespace ui
