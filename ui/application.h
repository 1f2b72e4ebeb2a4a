#pragma once
// How every window of the game names itself to the desktop: the window
// class ("timpa", "timpa"; X keeps it in Latin-1, so never "Тимпа"), the
// desktop entry and the icon. Called once, right after the QApplication is
// made; the windows carry their Russian titles themselves.
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>

namespace ui {

inline void nameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("timpa"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
  // The icon theme's copy where the game is installed; the program's own,
  // drawn at the build, everywhere else.
  QIcon own;
  for (QDirIterator it(QStringLiteral(":/timpa")); it.hasNext();) own.addFile(it.next());
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("timpa"), own));
}

}  // namespace ui
