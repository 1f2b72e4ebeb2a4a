#include "board/clock.h"

#include "board/Unit1.h"
#include "board/game.h"

namespace board {

void Timer1Timer() {
  ++played.elapsed;
  if (++played.secs == 60) played.secs = 0;
  played.minutes = played.elapsed / 60;
  Form1->Label2->setCaption(QStringLiteral("Время: %1:%2").arg(played.minutes).arg(played.secs));
  if (played.minutes >= kLimitMinutes) gameOver();
}

}  // namespace board
