#include "ui/cutout.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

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
  void setAway(const QRegion& away, qreal ratio) {
    away_ = away;
    ratio_ = ratio;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.scale(1 / ratio_, 1 / ratio_);
    QRegion exposed;
    for (const QRect& r : event->region()) exposed += covering(r, ratio_);
    for (const QRect& r : away_ & exposed) painter.fillRect(r, Qt::transparent);
  }

 private:
  QRegion away_;  // in the outline's own pixels
  qreal ratio_ = 1.0;
};

// Found by name: it has no meta-object of its own to be cast by.
CutOut* cutOutOf(QWidget& window) {
  return static_cast<CutOut*>(
      window.findChild<QWidget*>(QLatin1String(CutOut::kName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void cutOut(QWidget& window, const QRegion& shape, qreal ratio) {
  CutOut* cut = cutOutOf(window);
  if (!cut) {
    window.setAttribute(Qt::WA_TranslucentBackground);
    cut = new CutOut(window);
  }
  cut->setAway(QRegion(covering(window.rect(), ratio)) - shape, ratio);
}

QRect covering(const QRect& r, qreal factor) {
  if (factor == 1.0) return r;
  const int left = static_cast<int>(std::floor(r.left() * factor));
  const int top = static_cast<int>(std::floor(r.top() * factor));
  const int right = static_cast<int>(std::ceil((r.right() + 1) * factor));
  const int bottom = static_cast<int>(std::ceil((r.bottom() + 1) * factor));
  return QRect(left, top, right - left, bottom - top);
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
