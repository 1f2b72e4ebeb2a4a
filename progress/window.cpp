/*
 * Reads the records once, builds the view in the constructor and repaints from that copy until the
 * window closes.
 */
#include "progress/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "progress/store.h"
#include "ui/application.h"

namespace progress {

ProgressWindow::ProgressWindow(const std::vector<Game>& games, QWidget* parent)
    : QWidget(parent), view_(makeView(games)) {
  setWindowTitle(QStringLiteral("Мой прогресс"));
  setFixedSize(kViewSize);
  // Qt no longer clears the background before a paint, so paintView has to cover the whole window.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintView(painter, view_);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(event);
}

int runProgressWindow(int& argc, char** argv) {
  // The application object must exist before the first widget is made.
  QApplication app(argc, argv);
  ui::nameApplication();
  ProgressWindow window(readRecords(kResultsFile));
  window.show();
  return QApplication::exec();
}

}  // namespace progress
