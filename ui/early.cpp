#include "ui/early.h"

#include <QDBusConnection>
#include <QFontDatabase>

namespace ui {

EarlyWork::EarlyWork()
    // The first caption's face is chosen from every face installed, which
    // Qt lists once, from fontconfig, for every thread.
    : fonts_(std::async(std::launch::async, [] { QFontDatabase::families(); })),
      // Qt's accessibility asks for the session bus at the first caption.
      // Where there is none, D-Bus first tries to start one, and the
      // caption waited for that to fail.
      sessionBus_(std::async(std::launch::async, [] { QDBusConnection::sessionBus(); })) {}

}  // namespace ui
