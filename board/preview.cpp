#include "board/preview.h"

#include "board/Unit1.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/sounds.h"
#include "board/timeline.h"
#include "board/turning.h"
#include "result/levelrule.h"
#include "ui/clock.h"

namespace board {

void openyng1() {
  Form1->Label1->setCaption(!result::isFirstLevel(state.level)
                                ? QStringLiteral("Теперь усложним задачу. Запомните эти плитки")
                                : QStringLiteral("Запомните положения одинаковых плиток"));
  for (int n : kOpeningOrder) {
    intro(n, deck.cards[n]);
    ui::Delay(kOpeningGapMs);
  }
}

void intro(int n, const std::string& id) { turnUp(n, id); }

void closyng1() {
  for (int n : kClosingOrder) outro(n);
  Form1->Label1->setCaption(
      QStringLiteral("Теперь постарайтесь открыть все плитки попарно. Выход: Esc"));
}

// Uses the `steps` left by the last intro.
void outro(int n) {
  zvuk();
  for (int i = 0; i < turn.steps; ++i) turnBackStep(n);
}

}  // namespace board
