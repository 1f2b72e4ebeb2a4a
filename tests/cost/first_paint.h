#pragma once
// Sees a widget's first paint. Its frame is done once the pass of the event
// loop that painted it returns: at the next wait, or the next loop turn.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace cost {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& w) { w.installEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) seen = true;
    return false;
  }
};

}  // namespace cost
