#pragma once
// What every way of starting windows does first, before its QApplication:
// threads kept small, the scale taken only within what screens have, and a
// display chosen that answers (false when there is none; the line saying
// so is printed).
#include <malloc.h>

#include <QThreadPool>

#include "ui/display.h"
#include "ui/scale.h"

namespace ui {

// Qt draws large pictures on worker threads and waits for them; under a
// limit on address space it could not start them, and the board froze.
// Each thread would reserve an allocation arena of its own, 64 MB of
// address space apiece (two serve the game's few threads as well), and
// each worker a stack as large as the main one (they need little).
inline void keepThreadsSmall() {
  mallopt(M_ARENA_MAX, 2);
  QThreadPool::globalInstance()->setStackSize(512 * 1024);
}

inline bool readyForWindows() {
  sanitiseScale();
  return prepareDisplay();
}

}  // namespace ui
