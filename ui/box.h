#pragma once
// The game's message box, whichever way it is drawn: the text with a line
// for each carriage return, no line broken that fits on the screen, one OK
// button that Enter and Esc press, and the application title as caption.
// Each way places and dresses it in a class of its own.
#include <QFont>
#include <QMessageBox>

namespace ui {

class Box : public QMessageBox {
 public:
  Box();
  void fill(QMessageBox::Icon icon, const QString& text);

 protected:
  // Where no window frame shows a caption: the box draws its own ground,
  // edge and caption bar with the title.
  void drawOwnCaption();
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int captionHeight() const;

  bool ownCaption_ = false;
  QFont captionFont_;
};

}  // namespace ui
