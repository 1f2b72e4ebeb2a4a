#include "ui/window.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QProcess>

#include "format/memory.h"
#include "ui/box.h"
#include "ui/clock.h"
#include "ui/guard.h"
#include "ui/surface.h"

namespace ui {
namespace {

bool endRequested = false;
bool restartAsked = false;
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

std::future<void> preparePixels(QWidget& window) {
  // Made before its window shows, a Wayland surface changed what mutter
  // first showed of the start (the whole screen, not the board fading
  // in); there the first frame writes the pages.
  if (window.isVisible() || !window.isWindow() || currentWay() == Way::wayland) return {};
  window.winId();  // the native window, and with it the backing store
  QBackingStore* store = window.backingStore();
  if (!store) return {};
  const QRect all(QPoint(), window.size());
  store->resize(all.size());
  store->beginPaint(all);
  QPaintDevice* device = store->paintDevice();
  uchar* bits = nullptr;
  qsizetype bytes = 0;
  if (device && device->devType() == QInternal::Image) {
    auto* image = static_cast<QImage*>(device);
    bits = image->bits();
    bytes = image->sizeInBytes();
  }
  store->endPaint();
  if (!bits) return {};
  // Nothing paints the window until the caller has waited for this.
  return std::async(std::launch::async, [bits, bytes] {
    if (format::fillPages(bits, static_cast<std::size_t>(bytes))) return;
    for (qsizetype i = 0; i < bytes; i += 4096) bits[i] = 0;
  });
}

void fade(QWidget& window, std::uint8_t& alpha, int step) {
  for (int i = 0; i < kFadeSteps; ++i) {
    alpha = static_cast<std::uint8_t>(alpha + step);
    setAlpha(window, alpha);
    Delay(kFadeStepMs);
  }
}

void message(const QString& text) { showBox(QMessageBox::NoIcon, text); }

void errorBox(const QString& text) { showBox(QMessageBox::Critical, text); }

void terminate() {
  endRequested = true;
  QCoreApplication::exit(0);
}

bool terminating() { return endRequested; }

// A seam for the tests, declared with the others in board/testing_seams.h:
// the game never forgets an end it asked for.
void forgetTerminate() {
  endRequested = false;
  restartAsked = false;
}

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

void askRestart() { restartAsked = true; }

void finishRun() {
  if (!restartAsked) return;
  restartAsked = false;
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  // Hidden is only asked for until the display server has handled it.
  QGuiApplication::sync();
  const QString why =
      restartHook ? restartHook() : startCopy(QCoreApplication::applicationFilePath());
  if (!why.isEmpty()) errorBox(QStringLiteral("Новая игра не запустилась: %1").arg(why));
}

void setRestartHook(RestartHook hook) { restartHook = hook; }

}  // namespace ui
