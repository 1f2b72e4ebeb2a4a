#pragma once
// How every window of the game names itself to the desktop: the window
// class ("timpa", "timpa"; X keeps it in Latin-1, so never "Тимпа"), the
// desktop entry and the icon. Called once, right after the QApplication is
// made; the windows carry their Russian titles themselves.

namespace ui {

// The icon's pictures are decoded on a thread of their own from here on;
// the first window that needs them waits for what is left of that.
void nameApplication();

}  // namespace ui
