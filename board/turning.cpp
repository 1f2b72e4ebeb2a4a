#include "board/turning.h"

#include "board/Unit1.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/sounds.h"
#include "board/timeline.h"
#include "ui/clock.h"

namespace board {
namespace {

Tiles& tiles() { return Form1->Image; }

}  // namespace

void ImageMouseDown(int n) {
  if (turn.openstate == 0 || turn.openstate == 2) rotate(n, deck.cards[n]);
}

void turnUp(int n, const std::string& id) {
  turn.steps = tiles()[n].width / 8;
  zvuk();
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(n, 8, 0, -16, 0);
    ui::Delay(kTurnStepMs);
    if (tiles()[n].width < 2) tiles().setPicture(n, face(id));
  }
}

void turnBackStep(int n) {
  tiles().move(n, -8, 0, 16, 0);
  ui::Delay(kTurnStepMs);
  if (tiles()[n].width > 2) tiles().setPicture(n, deck.backpic);
}

// Wait, hold or turn back; everything a press leads to, including the second
// tile's turn, which runs inside this call's one-second wait.
void rotate(int n, const std::string& id) {
  ++turn.moves;
  turn.matched = false;
  if (++turn.openstate == 1) {
    turn.firstid = id;
    turn.firsttile = n;
  }
  turnUp(n, id);
  if (turn.openstate == 3) {
    turn.secondid = id;
    turn.secondtile = n;
    strik(turn.firstid, turn.secondid);
    if (turn.firstid != turn.secondid) {
      ++turn.openstate;
      ui::Delay(kPairWaitMs);
      --turn.openstate;
    } else {
      ui::Delay(kFoundPauseMs);
    }
  } else {
    ++turn.openstate;
    ui::Delay(kPairWaitMs);
    --turn.openstate;
  }
  if (turn.firstid != turn.secondid) zvuk();
  for (int i = 0; i < turn.steps && !turn.matched; ++i) turnBackStep(n);
  --turn.openstate;
}

void strik(const std::string& a, const std::string& b) {
  if (a != b) return;
  ++turn.pairs;
  turn.matched = true;
  tiles().setPicture(turn.firsttile, face(turn.firstid));
  tiles().setPicture(turn.secondtile, face(turn.secondid));
  zvukstrik();
  efekt(turn.firsttile, turn.secondtile);
  tiles().setEnabled(turn.firsttile, false);
  tiles().setEnabled(turn.secondtile, false);
  if (turn.pairs == kPairs) gameOver();
}

// The pulse of a found pair: face-up tiles have negative widths, so each
// step widens the drawn picture by 3 px on both sides and makes it taller.
void efekt(int a, int b) {
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(a, 3, -3, -6, 6);
    tiles().move(b, 3, -3, -6, 6);
    ui::Delay(kTurnStepMs);
  }
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(a, -3, 3, 6, -6);
    tiles().move(b, -3, 3, 6, -6);
    ui::Delay(kTurnStepMs);
  }
}

}  // namespace board
