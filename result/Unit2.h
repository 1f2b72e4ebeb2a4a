#pragma once
// The result window: borderless, shaped by its background, where pure black
// is see-through too. Shown modally at the end of a game, it reports the
// time, the turns, the verdict and the points, and offers two links that
// decide the next run's level.
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "ui/label.h"

namespace result {

class TForm2 : public QWidget {
 public:
  explicit TForm2(QWidget& board);
  ~TForm2() override;

  QImage Image1;
  ui::Label* Label1;  // time line
  ui::Label* Label2;  // turns line
  ui::Label* Label3;  // verdict and points
  ui::Label* Label4;  // "Выход"
  ui::Label* Label5;  // "Сыграть еще" or "Продолжить"
  ui::Label* Label6;  // title
  std::uint8_t alpha = 0;

  void FormCreate();
  void FormActivate();
  void Label4Click();
  void Label5Click();
  void FormKeyDown(int key);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab chooses a link here; it never moves the focus, which, drawn as a
  // part of the board's surface, it would hand to the board.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // One link at a time shows the hover colour: the one the mouse or the
  // keys chose last, which Enter follows.
  void light(ui::Label* link);

  QWidget& board_;
  bool placed_ = false;
  ui::Label* lit_ = nullptr;      // none until the mouse or a key chooses one
  ui::Label* chosen_ = nullptr;   // by the keys: lit again when the pointer leaves
  ui::Label* hovered_ = nullptr;  // under the pointer
};

inline TForm2* Form2 = nullptr;

// Shows Form2 modally; returns when it closes.
void ShowModal();

}  // namespace result
