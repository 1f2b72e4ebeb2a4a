#pragma once
// Whether a compositing manager runs on the game's X screen: the owner of
// the _NET_WM_CM_S<screen> selection. It can come and go while the game
// runs; `changed` is told each time, from the main loop.
#include <functional>

namespace ui {

// False where there is no X connection.
bool compositorRuns();
void watchCompositor(std::function<void(bool runs)> changed);

}  // namespace ui
