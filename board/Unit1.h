#pragma once
// The board window: borderless, alpha-faded, shaped by its background. It
// checks the outside files and dresses itself when created, runs the start
// sequence once when first shown, and owns the tiles, labels and clock.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <future>
#include <set>

#include "board/tiles.h"
#include "media/dressing.h"
#include "ui/label.h"
#include "ui/timer.h"

namespace board {

class TForm1 : public QWidget {
 public:
  TForm1();
  ~TForm1() override;

  QImage Image37;  // the background, drawn at its own size (its device pixel ratio says which set)
  Tiles Image{this};
  ui::Label* Label1;  // instruction line
  ui::Label* Label2;  // clock line
  ui::Label* Label3;  // version label
  ui::Timer Timer1;
  std::uint8_t alpha = 0;

  void FormCreate();  // checks the files, opens the pack, starts the background
  void FormActivate();
  void FormKeyDown(int key);
  void FormKeyPress(int key);
  void FormClose();
  void Label3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::future<media::DressingAttempt> dressing_;
  bool started_ = false;
  bool closing_ = false;
  std::set<const void*> brokenPictures_;  // reported once, then left undrawn
  int highlighted_ = 1;  // the tile Space and Enter turn, once the ring shows
  bool ringShown_ = false;

  void dress();  // waits for the background and wears it
  void showRing(int n);
  void hideRing();
};

inline TForm1* Form1 = nullptr;

// The board's files are all there: both packs and the flag file.
bool filesPresent();
// Puts every piece of the board's state back to its start value.
void resetState();

}  // namespace board
