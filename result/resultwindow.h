#pragma once
// The result window: borderless, shaped by its background, where pure black
// is see-through too. Shown modally at the end of a game, it reports the
// time, the turns, the verdict and the points, and offers two links that
// decide the next run's level.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <future>

#include "media/dressing.h"
#include "rules/evaluation.h"
#include "ui/label.h"

namespace result {

// The verdict of the game just finished.
inline rules::Evaluation verdict;

class ResultWindow : public QWidget {
 public:
  explicit ResultWindow(QWidget& board);
  ~ResultWindow() override;

  QImage background;
  ui::Label* timeLabel;  // time line
  ui::Label* turnsLabel;  // turns line
  ui::Label* verdictLabel;  // verdict and points
  ui::Label* quitLink;  // "Выход"
  ui::Label* againLink;  // "Сыграть еще" or "Продолжить"
  ui::Label* titleLabel;  // title
  std::uint8_t alpha = 0;

  void dressAndShape(std::future<media::DressingAttempt>& reading);  // waits for the background and wears it
  void fillInAndFadeIn();
  void quit();
  void playAgain();
  void onKeyDown(int key);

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

inline ResultWindow* resultWindow = nullptr;

// Shows resultWindow modally; returns when it closes.
void showModally();

}  // namespace result
