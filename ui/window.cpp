#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QWindow>

#include "ui/clock.h"
#include "ui/guard.h"

namespace ui {
namespace {

bool endRequested = false;
RestartHook restartHook = nullptr;

// A message box takes its final size only as it shows: it is centred then,
// on what it really shows.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    centreOn(*this, nullptr);
  }
  // A window manager tells the frame's size only once the box is on
  // screen: it is centred again, frame and all, as it becomes active.
  bool event(QEvent* event) override {
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::WindowActivate && isWindow() && !recentred_) {
      recentred_ = true;
      centreOn(*this, nullptr);
    }
    return done;
  }
  // A part of the board's surface draws its own ground and edge, as no
  // window frame is around it.
  void paintEvent(QPaintEvent* event) override {
    if (!isWindow()) {
      QPainter painter(this);
      painter.fillRect(rect(), palette().window());
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QMessageBox::paintEvent(event);
  }

 private:
  bool recentred_ = false;
};

// The window the game shows now, that boxes belong to; none before the
// board shows.
QWidget* shownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<QMessageBox*>(w)) return w;
  return nullptr;
}

void showBox(QMessageBox::Icon icon, const QString& text) {
  CentredBox box;
  box.setIcon(icon);
  box.setWindowTitle(appTitle());
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  box.setText(lines);
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  if (onWayland())
    if (QWidget* over = shownWindow()) belongTo(box, *over);
  showModal(box);
}

// Keeps input from everything but `panel` while it shows: a part of a
// surface cannot be modal by itself. The last one installed sees events
// first, so the innermost of nested panels wins.
class ModalPanel : public QObject {
 public:
  explicit ModalPanel(QWidget& panel) : panel_(panel), focus_(QApplication::focusWidget()) {
    qApp->installEventFilter(this);
  }
  ~ModalPanel() override {
    if (focus_) focus_->setFocus();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        // Taken from the surface before a press outside could move the
        // focus; moves reach it, so that what the pointer leaves is told.
        if (auto* surface = qobject_cast<QWindow*>(watched)) {
          if (event->type() == QEvent::MouseMove) return false;
          if (surface != panel_.window()->windowHandle()) return false;
          const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
          return !inside(panel_.window()->childAt(at));
        }
        [[fallthrough]];
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu: {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && !inside(w);
      }
      default:
        return false;
    }
  }

 private:
  bool inside(const QWidget* w) const { return w && (w == &panel_ || panel_.isAncestorOf(w)); }

  QWidget& panel_;
  QPointer<QWidget> focus_;
};

}  // namespace

QString appTitle() { return QStringLiteral("Тимпа"); }

void fade(QWidget& window, std::uint8_t& alpha, int step) {
  for (int i = 0; i < kFadeSteps; ++i) {
    alpha = static_cast<std::uint8_t>(alpha + step);
    setAlpha(window, alpha);
    Delay(kFadeStepMs);
  }
}

void showModal(QWidget& window) {
  if (window.isWindow()) {
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    // Wayland lets no client take the focus; the compositor gives it.
    if (!onWayland()) window.activateWindow();
    while (window.isVisible()) clock().waitEvents(-1);
    return;
  }
  ModalPanel modal(window);
  window.show();
  window.raise();
  if (QWidget* inside = window.focusWidget())
    inside->setFocus();
  else
    window.setFocus();
  while (window.isVisible()) clock().waitEvents(-1);
}

void message(const QString& text) { showBox(QMessageBox::NoIcon, text); }

void errorBox(const QString& text) { showBox(QMessageBox::Critical, text); }

void terminate() {
  endRequested = true;
  QCoreApplication::exit(0);
}

bool terminating() { return endRequested; }

void forgetTerminate() { endRequested = false; }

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
