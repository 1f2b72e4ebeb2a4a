// Тимпа: the program entry. The board is made first, so its pack is open
// before the result window reads its own background from it.
#include <QApplication>

#include "board/Unit1.h"
#include "board/game.h"
#include "progress/commandline.h"
#include "result/Unit2.h"
#include "ui/application.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  if (auto code = progress::handleCommandLine(argc, argv)) return *code;
  if (!ui::readyForWindows()) return 1;
  QApplication app(argc, argv);
  ui::nameApplication();
  board::TForm1 form1;
  result::TForm2 form2(form1);
  board::showResult = [] { result::ShowModal(); };
  form1.show();
  const int status = QApplication::exec();
  // A start that ended on a missing or damaged file is a failed run.
  return board::state.startFailed ? 1 : status;
}
