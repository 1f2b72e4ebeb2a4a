// Тимпа: the program entry. The board is made first, so its pack is open
// before the result window reads its own background from it.
#include <QApplication>

#include "board/boardwindow.h"
#include "board/game.h"
#include "media/oserror.h"
#include "progress/commandline.h"
#include "result/resultwindow.h"
#include "ui/application.h"
#include "ui/early.h"
#include "ui/startup.h"
#include "ui/window.h"

int main(int argc, char** argv) {
  media::ignoreWriteSignals();
  ui::keepThreadsSmall();
  if (auto code = progress::handleCommandLine(argc, argv)) return *code;
  if (!ui::readyForWindows()) return 1;
  QApplication app(argc, argv);
  ui::nameApplication();
  const ui::EarlyWork early;
  board::BoardWindow boardWin;
  result::ResultWindow resultWin(boardWin);
  board::showResult = [] { result::showModally(); };
  boardWin.show();
  const int status = QApplication::exec();
  // Whatever was still running above the main loop has run to its end,
  // the board on screen; a new game starts only once it is gone.
  ui::finishRun();
  // A start that ended on a missing or damaged file is a failed run.
  return board::state.startFailed ? 1 : status;
}
