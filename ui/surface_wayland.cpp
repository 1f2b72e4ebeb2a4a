// Wayland: the compositor places every window and honours no window shape
// or opacity of a client's. The outline is made of transparent pixels, a
// fade paints with alpha, and what must sit over the board (the result
// window, a box) becomes a part of the board's own surface: a panel, modal
// by keeping input from the rest of it, with a caption of its own.
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/box.h"
#include "ui/clock.h"
#include "ui/cutout.h"
#include "ui/onscreen.h"
#include "ui/surface.h"
#include "ui/window.h"

namespace ui {
namespace {

// Wayland drops a shape given before the surface exists: it is given again
// once the window shows.
class ShapeKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) {
        const QRegion shape = handle->mask();
        handle->setMask(QRegion());
        handle->setMask(shape);
      }
    return false;
  }
};

bool isPanel(const QWidget& window) { return !window.isWindow(); }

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
// ground, edge and caption, and stands on the board's centre.
class PanelBox : public Box {
 public:
  explicit PanelBox(QWidget& board) {
    setParent(&board, Qt::Widget);
    hide();
    QFont bold = font();
    bold.setBold(true);
    captionFont_ = bold;
    setContentsMargins(0, captionHeight(), 0, 0);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    move(parentWidget()->rect().center() - rect().center());
  }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect caption(0, 0, width(), captionHeight());
    painter.fillRect(caption, palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(caption.bottomLeft(), caption.bottomRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(captionFont_);
    painter.drawText(caption.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    Box::paintEvent(event);
  }

 private:
  int captionHeight() const { return QFontMetrics(captionFont_).height() + 10; }

  QFont captionFont_;
};

class Wayland : public Surface {
 public:
  void adopt(QWidget& window, std::uint8_t alpha, const Outline& shape, bool shaped) override {
    if (shaped) applyShape(window, shape);
    setAlpha(window, alpha);
  }
  void setAlpha(QWidget& window, std::uint8_t alpha) override { paintAlpha(window, alpha); }
  // The mask keeps clicks off the cut-out pixels: it is the surface's input region.
  void applyShape(QWidget& window, const Outline& shape) override {
    window.setMask(shape.coarse.isEmpty() ? QRegion(-1, -1, 1, 1) : shape.coarse);
    if (isPanel(window)) return;
    if (std::none_of(window.children().cbegin(), window.children().cend(),
                     [](const QObject* c) { return dynamic_cast<const ShapeKeeper*>(c) != nullptr; }))
      window.installEventFilter(new ShapeKeeper(&window));
    cutOut(window, shape.fine, shape.ratio);
  }
  void belongTo(QWidget& window, QWidget& owner) override {
    window.setParent(&owner, Qt::Widget);
    window.hide();  // else it would show with the owner
  }
  void centreOn(QWidget& window, const QWidget* owner) override {
    if (!isPanel(window)) return centreWindow(window, owner);
    window.move(window.parentWidget()->rect().center() - window.rect().center());
  }
  void showModal(QWidget& window) override {
    // Wayland lets no client take the focus; the compositor gives it.
    if (!isPanel(window)) return showModalWindow(window, false);
    ModalPanel modal(window);
    window.show();
    window.raise();
    if (QWidget* inside = window.focusWidget())
      inside->setFocus();
    else
      window.setFocus();
    while (window.isVisible()) clock().waitEvents(-1);
  }
  // Boxes shown before the board are windows of their own, where the
  // compositor puts them.
  std::unique_ptr<Box> newBox(QWidget* shown) override {
    if (!shown) return screenBox();
    return std::make_unique<PanelBox>(*shown);
  }
};

}  // namespace

std::unique_ptr<Surface> wayland() { return std::make_unique<Wayland>(); }

}  // namespace ui
