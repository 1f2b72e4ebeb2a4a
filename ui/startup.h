#pragma once
// What every way of starting windows does first, before its QApplication:
// the scale taken only within what screens have, and a display chosen that
// answers. False when there is none; the line saying so is printed.
#include "ui/display.h"
#include "ui/scale.h"

namespace ui {

inline bool readyForWindows() {
  sanitiseScale();
  return prepareDisplay();
}

}  // namespace ui
