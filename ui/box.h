#pragma once
// The game's message box, whichever way it is drawn: the text with a line
// for each carriage return, no line broken that fits on the screen, one OK
// button that Enter and Esc press, and the application title as caption.
// Each way places and dresses it in a class of its own.
#include <QMessageBox>

namespace ui {

class Box : public QMessageBox {
 public:
  Box();
  void fill(QMessageBox::Icon icon, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace ui
