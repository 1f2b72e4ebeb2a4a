/*
 * Counts one second per tick and takes the minutes from the running total: the 125th tick shows
 * 2:5, without zero padding.
 */
#include "board/clock.h"

#include "board/boardwindow.h"
#include "board/game.h"

namespace board {

void tickClock() {
  ++played.elapsed;
  if (++played.secs == 60) played.secs = 0;
  played.minutes = played.elapsed / 60;
  boardWindow->clockLabel->setCaption(QStringLiteral("Время: %1:%2").arg(played.minutes).arg(played.secs));
  if (played.minutes >= rules::kLimitMinutes) gameOver();
}

}  // namespace board
