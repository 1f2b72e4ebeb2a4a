#pragma once
// How every window of the game names itself to the desktop: the window
// class ("timpa", "timpa"; X keeps it in Latin-1, so never "Тимпа") and
// the desktop entry. Called once, right after the QApplication is made;
// the windows carry their Russian titles themselves.
#include <QGuiApplication>

namespace ui {

inline void nameApplication() {
  QGuiApplication::setApplicationName(QStringLiteral("timpa"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
}

}  // namespace ui
