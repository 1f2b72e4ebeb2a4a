// Тимпа: the program entry. The board is made first, so its pack is open
// before the result window reads its own background from it.
#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "board/Unit1.h"
#include "board/game.h"
#include "progress/commandline.h"
#include "result/Unit2.h"

namespace {

// The icon theme's copy where the game is installed; the program's own,
// drawn at the build, everywhere else.
QIcon ownIcon() {
  QIcon icon;
  for (QDirIterator it(QStringLiteral(":/timpa")); it.hasNext();) icon.addFile(it.next());
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = progress::handleCommandLine(argc, argv)) return *code;
  QApplication app(argc, argv);
  // The window class, which X keeps in Latin-1; the windows carry the
  // title "Тимпа".
  QApplication::setApplicationName(QStringLiteral("timpa"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("timpa"), ownIcon()));
  board::TForm1 form1;
  result::TForm2 form2(form1);
  board::showResult = [] { result::ShowModal(); };
  form1.show();
  const int status = QApplication::exec();
  // A start that ended on a missing or damaged file is a failed run.
  return board::state.startFailed ? 1 : status;
}
