#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include "ui/box.h"
#include "ui/clock.h"
#include "ui/guard.h"
#include "ui/surface.h"

namespace ui {
namespace {

bool endRequested = false;
RestartHook restartHook = nullptr;

// The window the game shows now, that boxes belong to; none before the
// board shows.
QWidget* shownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<QMessageBox*>(w)) return w;
  return nullptr;
}

void showBox(QMessageBox::Icon icon, const QString& text) {
  std::unique_ptr<Box> box = surface().newBox(shownWindow());
  box->fill(icon, text);
  surface().showModal(*box);
}

}  // namespace

QString appTitle() { return QStringLiteral("Тимпа"); }

void fade(QWidget& window, std::uint8_t& alpha, int step) {
  for (int i = 0; i < 51; ++i) {
    alpha = static_cast<std::uint8_t>(alpha + step);
    setAlpha(window, alpha);
    Delay(10);
  }
}

void message(const QString& text) { showBox(QMessageBox::NoIcon, text); }

void errorBox(const QString& text) { showBox(QMessageBox::Critical, text); }

void terminate() {
  endRequested = true;
  QCoreApplication::exit(0);
}

bool terminating() { return endRequested; }

QString startCopy(const QString& program) {
  QProcess process;
  process.setProgram(program);
  process.setWorkingDirectory(QDir::currentPath());
  if (process.startDetached()) return {};
  // Qt says why in English; the usual causes get the game's own words.
  const QFileInfo file(program);
  if (!file.exists()) return QStringLiteral("файл %1 не найден").arg(program);
  if (!file.isFile() || !file.isExecutable())
    return QStringLiteral("файл %1 нельзя запустить").arg(program);
  return process.errorString();
}

void restartSelf() {
  const QString why =
      restartHook ? restartHook() : startCopy(QCoreApplication::applicationFilePath());
  if (!why.isEmpty()) errorBox(QStringLiteral("Новая игра не запустилась: %1").arg(why));
}

void setRestartHook(RestartHook hook) { restartHook = hook; }

}  // namespace ui
