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

class BoardWindow : public QWidget {
 public:
  BoardWindow();
  ~BoardWindow() override;

  QImage background;  // the background, drawn at its own size (its device pixel ratio says which set)
  Tiles tiles{this};
  ui::Label* instructionLabel;
  ui::Label* clockLabel;
  ui::Label* versionLabel;  // a click shows the about box
  ui::Timer clockTimer;
  std::uint8_t alpha = 0;

  void checkFilesAndDress();  // checks the files, opens the pack, starts the background
  void runStartSequence();
  void onKeyDown(int key);
  void onKeyPress(int key);
  void fadeOutAndClose();
  void showAbout();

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

inline BoardWindow* boardWindow = nullptr;

// The board's files are all there: both packs and the flag file.
bool filesPresent();

}  // namespace board
