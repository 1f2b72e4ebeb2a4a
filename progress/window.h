#pragma once
// The progress window: what results.csv holds, as a chart and figures.
// Esc or the window's close button closes it.
#include <QWidget>

#include "progress/view.h"

namespace progress {

class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(const std::vector<Game>& games, QWidget* parent = nullptr);

  const View& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  View view_;
};

// Opens the window over the records in the working directory and runs
// until it closes; returns the application's exit code.
int runProgressWindow(int& argc, char** argv);

}  // namespace progress
