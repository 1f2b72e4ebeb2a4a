/*
 * Stops the clock before the result window opens, so no later tick asks for it again, and guards
 * access to the pack.
 */
#include "board/game.h"

#include "board/boardwindow.h"
#include "media/error.h"
#include "ui/clock.h"
#include "ui/window.h"

namespace board {

void gameOver() {
  boardWindow->clockTimer.setEnabled(false);
  if (ui::terminating() || ui::runEnding()) return;
  showResult();
}

const media::Pack& pack() {
  if (!state.pack) throw media::Error("Библиотека ресурсов не открыта");
  return *state.pack;
}

}  // namespace board
