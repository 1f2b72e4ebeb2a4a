#pragma once
// A window drawn as a part of the one it belongs to (its panel), modal by
// keeping input from the rest of that window; and the message box as one.
#include <memory>

class QWidget;

namespace ui {

class Box;

// Whether `window` is drawn on another window rather than on its own.
bool isPanel(const QWidget& window);

// Makes `window` (hidden) a panel of `owner`.
void makePanel(QWidget& window, QWidget& owner);
// Puts `panel` on the centre of the window it is drawn on.
void centrePanel(QWidget& panel);

// A message box on `over`'s centre, with a caption of its own.
std::unique_ptr<Box> panelBox(QWidget& over);

// Shows `panel` so that nothing else of its window takes input, and
// returns when it closes; a close request for the window closes the panel.
void showPanel(QWidget& panel);

}  // namespace ui
