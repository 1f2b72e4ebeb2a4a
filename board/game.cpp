#include "board/game.h"

#include "board/Unit1.h"
#include "media/error.h"
#include "ui/clock.h"

namespace board {

void gameOver() {
  Form1->Timer1.setEnabled(false);
  // "Выход" closes the board and so ends the run; the second link marks it.
  if (state.linked || ui::runEnding()) return;
  showResult();
}

const media::Pack& pack() {
  if (!state.pack) throw media::Error("Библиотека ресурсов не открыта");
  return *state.pack;
}

}  // namespace board
