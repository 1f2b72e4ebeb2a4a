/*
 * Paints the rules text in a window of fixed size, laying it out afresh at each paint. One routine
 * both measures and draws, so the bottom that `textBottom` reports comes from the same steps that
 * `paintEvent` draws with. The window runs either modally over the board or as an application of
 * its own.
 */
#include "ruleswindow/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "ruleswindow/text.h"
#include "ui/application.h"
#include "ui/look.h"
#include "ui/window.h"

namespace ruleswindow {
namespace {

namespace look = ui::look;

// Small enough to be a part of the board's surface where it has to be.
constexpr QSize kSize(680, 570);
constexpr int kMargin = 28, kTop = 62;

// Lays the rules out from the top, painting them when `p` draws; returns
// the bottom of the last line.
int layOut(QPainter& p, bool draw) {
  const int width = kSize.width() - 2 * kMargin;
  int y = kTop;
  for (const Section& s : rulesText()) {
    p.setFont(look::font(16, true, true));
    p.setPen(look::kLevelOne);
    // The height of 100 is only room to measure in; the box that comes back has the heading's real
    // height.
    const QRect head = p.boundingRect(QRect(kMargin, y, width, 100), Qt::AlignLeft, s.heading);
    if (draw) p.drawText(head, Qt::AlignLeft, s.heading);
    y = head.bottom() + 4;
    p.setFont(look::font(13, true));
    p.setPen(look::kText);
    for (const QString& text : s.paragraphs) {
      const QRect box = p.boundingRect(QRect(kMargin + 8, y, width - 8, 400),
                                       Qt::AlignLeft | Qt::TextWordWrap, text);
      if (draw) p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
      y = box.bottom() + 4;
    }
    y += 10;
  }
  // Takes back the 4 added after the last paragraph and the 10 after its section, leaving the last
  // line's bottom.
  return y - 14;
}

}  // namespace

RulesWindow::RulesWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Правила"));
  setFixedSize(kSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

int RulesWindow::textBottom() const {
  QImage scratch(kSize, QImage::Format_RGB32);
  QPainter p(&scratch);
  return layOut(p, false);
}

void RulesWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The ground must go first: with WA_OpaquePaintEvent Qt does not clear the window beforehand.
  look::paintGround(p, rect(), windowTitle());
  layOut(p, true);
}

void RulesWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
    close();
  else
    QWidget::keyPressEvent(event);
}

void showRulesOver(QWidget& board) {
  // A local is enough, because `showModal` returns only once the window has closed.
  RulesWindow window;
  ui::belongTo(window, board);
  ui::centreOn(window, &board);
  ui::showModal(window);
}

int runRulesWindow(int& argc, char** argv) {
  QApplication app(argc, argv);
  ui::nameApplication();
  RulesWindow window;
  window.show();
  return QApplication::exec();
}

}  // namespace ruleswindow
