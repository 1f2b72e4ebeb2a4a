// What must sit over a window, drawn as a part of it: where a window of its
// own cannot be kept over the board (Wayland lets no client place one, and
// some X11 window managers raise the board over its dialogs on a click).
#include "ui/panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/box.h"
#include "ui/clock.h"

namespace ui {
namespace {

// Keeps input from everything but `panel` while it shows: a part of a
// surface cannot be modal by itself. The last one installed sees events
// first, so the innermost of nested panels wins. A close request reaches
// the surface, not the panel on it: it closes the panel alone.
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
      case QEvent::Close:
        if (watched != panel_.window() || !event->spontaneous() || !panel_.isVisible()) return false;
        event->ignore();
        panel_.close();
        return true;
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

// A box drawn on the board has no window frame around it: it draws its own
// caption, and stands on the board's centre.
class PanelBox : public Box {
 public:
  explicit PanelBox(QWidget& board) {
    makePanel(*this, board);
    drawOwnCaption();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    centrePanel(*this);
  }
};

}  // namespace

bool isPanel(const QWidget& window) { return !window.isWindow(); }

void makePanel(QWidget& window, QWidget& owner) {
  window.setParent(&owner, Qt::Widget);
  window.hide();  // else it would show with the owner
}

void centrePanel(QWidget& panel) { panel.move(panel.parentWidget()->rect().center() - panel.rect().center()); }

std::unique_ptr<Box> panelBox(QWidget& over) { return std::make_unique<PanelBox>(over); }

void showPanel(QWidget& panel) {
  ModalPanel modal(panel);
  panel.show();
  panel.raise();
  if (QWidget* inside = panel.focusWidget())
    inside->setFocus();
  else
    panel.setFocus();
  while (panel.isVisible()) clock().waitEvents(-1);
}

}  // namespace ui
