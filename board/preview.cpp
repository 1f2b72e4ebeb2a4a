/*
 * Plays the preview on the board's tiles, one animation at a time. The opening sweep must come
 * first, since the closing one reuses the step count it leaves in turn.steps.
 */
#include "board/preview.h"

#include "board/boardwindow.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/sounds.h"
#include "board/turning.h"
#include "rules/levelrule.h"
#include "rules/timeline.h"
#include "ui/clock.h"

namespace board {

void openingSweep() {
  boardWindow->instructionLabel->setCaption(!rules::isFirstLevel(state.level)
                                ? QStringLiteral("Теперь усложним задачу. Запомните эти плитки")
                                : QStringLiteral("Запомните положения одинаковых плиток"));
  // The deck must be dealt and its faces loaded by now.
  for (int n : kOpeningOrder) {
    previewTurnUp(n, deck.cards[n]);
    ui::Delay(rules::kOpeningGapMs);
  }
}

void previewTurnUp(int n, const std::string& id) { turnUp(n, id); }

void closingSweep() {
  for (int n : kClosingOrder) previewTurnDown(n);
  boardWindow->instructionLabel->setCaption(
      QStringLiteral("Теперь постарайтесь открыть все плитки попарно. Выход: Esc"));
}

// Uses the `steps` left by the last previewTurnUp.
void previewTurnDown(int n) {
  playTurnSound();
  // A 73 px tile goes up in 9 steps of 16, to -71; the same 9 steps return it to 73.
  for (int i = 0; i < turn.steps; ++i) turnBackStep(n);
}

}  // namespace board
