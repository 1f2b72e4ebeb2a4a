/*
 * Returns the shared globals to their defaults by assignment, which also drops the pack handle and
 * loaded pictures.
 */
#include "board/testing_seams.h"

#include "board/clock.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/turning.h"
#include "ui/clock.h"

namespace board {

void resetState() {
  ui::endRun(false);
  ui::forgetTerminate();
  state = {};
  turn = {};
  played = {};
  deck = {};
}

}  // namespace board
