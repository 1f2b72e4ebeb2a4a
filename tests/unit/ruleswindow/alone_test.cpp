// timpa --rules makes an application of its own: its window must name
// itself to the desktop as every window of the game does (class, desktop
// entry, icon), or the desktop takes it for another program.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <gtest/gtest.h>

#include "ruleswindow/window.h"
#include "ui/application.h"

namespace {

struct Naming {
  QString name, desktopFile;
  QList<QSize> iconSizes;
  bool iconNull = true;
};

struct Seen {
  bool shown = false;
  Naming rules, game;
};
Seen seen;

// Runs in every application this program makes: once the rules window shows,
// notes how it is named, then how the game's own naming names a window, and
// closes it.
void watchTheRulesWindow() {
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!dynamic_cast<ruleswindow::RulesWindow*>(w) || !w->isVisible()) continue;
      seen.shown = true;
      const QIcon icon = w->windowIcon();
      seen.rules = {QGuiApplication::applicationName(), QGuiApplication::desktopFileName(),
                    icon.availableSizes(), icon.isNull()};
      ui::nameApplication();
      const QIcon own = w->windowIcon();
      seen.game = {QGuiApplication::applicationName(), QGuiApplication::desktopFileName(),
                   own.availableSizes(), own.isNull()};
      w->close();
    }
  });
}
Q_COREAPP_STARTUP_FUNCTION(watchTheRulesWindow)

TEST(RulesAlone, NamedAsTheBoardIs) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char program[] = "timpa";
  char* argv[] = {program, nullptr};
  int argc = 1;
  EXPECT_EQ(ruleswindow::runRulesWindow(argc, argv), 0);

  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.rules.name, QStringLiteral("timpa")) << "the window class X keeps in Latin-1";
  EXPECT_EQ(seen.rules.name, seen.game.name);
  EXPECT_EQ(seen.rules.desktopFile, seen.game.desktopFile);
  EXPECT_FALSE(seen.rules.iconNull) << "the game's icon";
  EXPECT_EQ(seen.rules.iconSizes, seen.game.iconSizes);
  EXPECT_FALSE(seen.game.iconSizes.isEmpty());
}

}  // namespace
