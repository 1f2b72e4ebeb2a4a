#include "progress/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "progress/store.h"

namespace progress {

ProgressWindow::ProgressWindow(const std::vector<Game>& games, QWidget* parent)
    : QWidget(parent), view_(makeView(games)) {
  setWindowTitle(QStringLiteral("Мой прогресс"));
  setFixedSize(kViewSize);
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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Тимпа"));
  QGuiApplication::setDesktopFileName(QStringLiteral("timpa"));
  ProgressWindow window(readRecords(kResultsFile));
  window.show();
  return QApplication::exec();
}

}  // namespace progress
