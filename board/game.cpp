#include "board/game.h"

#include "board/Unit1.h"
#include "media/error.h"
#include "ui/clock.h"
#include "ui/window.h"

namespace board {

void gameOver() {
  Form1->Timer1.setEnabled(false);
  if (ui::terminating() || ui::runEnding()) return;
  showResult();
}

const media::Pack& pack() {
  if (!state.pack) throw media::Error("Библиотека ресурсов не открыта");
  return *state.pack;
}

}  // namespace board
