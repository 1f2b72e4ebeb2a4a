#include "board/turning.h"

#include "board/boardwindow.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/sounds.h"
#include "rules/figures.h"
#include "rules/timeline.h"
#include "ui/clock.h"

namespace board {
namespace {

Tiles& tiles() { return boardWindow->tiles; }

}  // namespace

void onTilePressed(int n) {
  if (turn.openTurns == 0 || turn.openTurns == 2) turnTile(n, deck.cards[n]);
}

void turnUp(int n, const std::string& id) {
  turn.steps = tiles()[n].width / 8;
  playTurnSound();
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(n, 8, 0, -16, 0);
    ui::Delay(rules::kTurnStepMs);
    if (tiles()[n].width < 2) tiles().setPicture(n, face(id));
  }
}

void turnBackStep(int n) {
  tiles().move(n, -8, 0, 16, 0);
  ui::Delay(rules::kTurnStepMs);
  if (tiles()[n].width > 2) tiles().setPicture(n, deck.back);
}

// Wait, hold or turn back; everything a press leads to, including the second
// tile's turn, which runs inside this call's one-second wait.
void turnTile(int n, const std::string& id) {
  ++turn.moves;
  turn.matched = false;
  if (++turn.openTurns == 1) {
    turn.firstId = id;
    turn.firstTile = n;
  }
  turnUp(n, id);
  if (turn.openTurns == 3) {
    turn.secondId = id;
    turn.secondTile = n;
    checkPair(turn.firstId, turn.secondId);
    if (turn.firstId != turn.secondId) {
      ++turn.openTurns;
      ui::Delay(rules::kPairWaitMs);
      --turn.openTurns;
    } else {
      ui::Delay(rules::kFoundPauseMs);
    }
  } else {
    ++turn.openTurns;
    ui::Delay(rules::kPairWaitMs);
    --turn.openTurns;
  }
  if (turn.firstId != turn.secondId) playTurnSound();
  for (int i = 0; i < turn.steps && !turn.matched; ++i) turnBackStep(n);
  --turn.openTurns;
}

void checkPair(const std::string& a, const std::string& b) {
  if (a != b) return;
  ++turn.pairs;
  turn.matched = true;
  tiles().setPicture(turn.firstTile, face(turn.firstId));
  tiles().setPicture(turn.secondTile, face(turn.secondId));
  playPairSound();
  pulsePair(turn.firstTile, turn.secondTile);
  tiles().setEnabled(turn.firstTile, false);
  tiles().setEnabled(turn.secondTile, false);
  if (turn.pairs == rules::kPairs) gameOver();
}

// The pulse of a found pair: face-up tiles have negative widths, so each
// step widens the drawn picture by 3 px on both sides and makes it taller.
void pulsePair(int a, int b) {
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(a, 3, -3, -6, 6);
    tiles().move(b, 3, -3, -6, 6);
    ui::Delay(rules::kTurnStepMs);
  }
  for (int i = 0; i < turn.steps; ++i) {
    tiles().move(a, -3, 3, 6, -6);
    tiles().move(b, -3, 3, 6, -6);
    ui::Delay(rules::kTurnStepMs);
  }
}

}  // namespace board
