#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include "ui/clock.h"
#include "ui/guard.h"

namespace ui {
namespace {

bool endRequested = false;
void (*restartHook)() = nullptr;

void showBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box;
  box.setIcon(icon);
  box.setWindowTitle(appTitle());
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  box.setText(lines);
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    box.move(screen->geometry().center() - box.rect().center());
  showModal(box);
}

}  // namespace

QString appTitle() { return QStringLiteral("Тимпа"); }

void setAlpha(QWidget& window, std::uint8_t alpha) {
  window.setWindowOpacity(alpha / 255.0);
  // Qt keeps X requests until its loop runs dry, which a fade's short waits
  // never let happen: send each step to the window manager at once.
  // Only the xcb platform has a live connection; offscreen may answer with none.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* c = x11->connection()) xcb_flush(c);
}

void fade(QWidget& window, std::uint8_t& alpha, int step) {
  for (int i = 0; i < 51; ++i) {
    alpha = static_cast<std::uint8_t>(alpha + step);
    setAlpha(window, alpha);
    Delay(10);
  }
}

// Qt reads an empty mask as no mask at all, so a pixel outside the window
// stands in for "nothing".
void applyShape(QWidget& window, const QRegion& region) {
  window.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void showModal(QWidget& window) {
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  window.raise();
  window.activateWindow();
  while (window.isVisible()) clock().waitEvents(-1);
}

void message(const QString& text) { showBox(QMessageBox::NoIcon, text); }

void errorBox(const QString& text) { showBox(QMessageBox::Critical, text); }

void terminate() {
  endRequested = true;
  QCoreApplication::exit(0);
}

bool terminating() { return endRequested; }

void restartSelf() {
  if (restartHook) {
    restartHook();
    return;
  }
  // A failed start is not reported: this run ends either way.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
}

void setRestartHook(void (*hook)()) { restartHook = hook; }

}  // namespace ui
