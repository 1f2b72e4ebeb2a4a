#pragma once
// What both windows share: the alpha fade, modal showing on the game clock,
// and the application's title.
#include <QString>
#include <cstdint>

class QRegion;
class QWidget;

namespace ui {

QString appTitle();

// 51 steps adding `step` (+5 or -5) to `alpha`, wrapping modulo 256, with
// Delay(10) after each; the window's opacity follows the alpha.
void fade(QWidget& window, std::uint8_t& alpha, int step);
void setAlpha(QWidget& window, std::uint8_t alpha);

// Makes `region` the window's visible and clickable shape; an empty region
// leaves nothing of the window.
void applyShape(QWidget& window, const QRegion& region);

// Shows `window` so that no other window of the program takes input, and
// returns when it closes. The loop runs on the game clock: timer ticks,
// repaints and the window's own events go on meanwhile.
void showModal(QWidget& window);

// A message box centred on the screen: the text (a carriage return starts a
// new line), no icon, one OK button that Enter and Esc press.
void message(const QString& text);

// Asks the application to end once control is back in the main loop; the
// code still running further up the stack runs to its end first.
void terminate();
bool terminating();

// Starts the running program's own executable again, with no arguments, in
// the working directory. Tests replace the launcher.
void restartSelf();
void setRestartHook(void (*hook)());

}  // namespace ui
