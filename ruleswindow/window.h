#pragma once
// The rules window «Правила», in the look of the progress window: the
// board's felt and gold, the rules in short sections. Esc or Enter closes it.
#include <QWidget>

namespace ruleswindow {

class RulesWindow : public QWidget {
 public:
  explicit RulesWindow(QWidget* parent = nullptr);

  // Where the text ends, from the top: it must stay inside the window.
  int textBottom() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Over the board: modal, so the board takes no input, while the game clock
// goes on counting; returns when it closes.
void showRulesOver(QWidget& board);

// timpa --rules: the window on its own until it closes; the exit code.
int runRulesWindow(int& argc, char** argv);

}  // namespace ruleswindow
