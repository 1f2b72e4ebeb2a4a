#include "ui/cutout.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace ui {
namespace {

// Clears, over everything else the window draws, what its outline cuts
// away: the compositor shows the desktop through a transparent pixel.
class CutOut : public QWidget {
 public:
  static constexpr const char* kName = "cut-out";
  explicit CutOut(QWidget& window) : QWidget(&window) {
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(window.rect());
    show();
    raise();
  }
  void setAway(const QRegion& away) {
    away_ = away;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& r : away_ & event->region()) painter.fillRect(r, Qt::transparent);
  }

 private:
  QRegion away_;
};

// Found by name: it has no meta-object of its own to be cast by.
CutOut* cutOutOf(QWidget& window) {
  return static_cast<CutOut*>(
      window.findChild<QWidget*>(QLatin1String(CutOut::kName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void cutOut(QWidget& window, const QRegion& shape) {
  CutOut* cut = cutOutOf(window);
  if (!cut) {
    window.setAttribute(Qt::WA_TranslucentBackground);
    cut = new CutOut(window);
  }
  cut->setAway(QRegion(window.rect()) - shape);
}

// An effect on the window paints it and its children with the alpha; a
// window at full alpha is painted as it is, with no effect between.
void paintAlpha(QWidget& window, std::uint8_t alpha) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(window.graphicsEffect());
  if (alpha == 255) {
    if (effect) window.setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new QGraphicsOpacityEffect(&window);
    window.setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha / 255.0);
}

void uncut(QWidget& window) {
  delete cutOutOf(window);
  if (window.graphicsEffect()) window.setGraphicsEffect(nullptr);
}

}  // namespace ui
