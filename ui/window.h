#pragma once
// What both windows share: the alpha fade, the outline, where a window goes
// and whose it is, modal showing on the game clock, and the application's
// title. How the screen draws them is ui/surface.h's to decide.
#include <QString>
#include <cstdint>
#include <future>

class QRegion;
class QWidget;

namespace ui {

QString appTitle();

// 51 steps adding `step` (+5 or -5) to `alpha`, wrapping modulo 256, with
// Delay(10) after each; the window's opacity follows the alpha.
void fade(QWidget& window, std::uint8_t& alpha, int step);
inline constexpr int kFadeSteps = 51;
inline constexpr unsigned kFadeStepMs = 10;
void setAlpha(QWidget& window, std::uint8_t alpha);

// Makes `region` the window's visible and clickable shape; an empty region
// leaves nothing of the window. The region is in the pixels of the picture
// it comes from, `ratio` of them to a window pixel: where transparent pixels
// draw the outline it follows them at the screen's own density, and where
// the window shape does, at the window's.
void applyShape(QWidget& window, const QRegion& region, qreal ratio = 1.0);
// The same with the window-pixel shape given, for a picture that knows
// better which window pixels a window shape may keep.
void applyShape(QWidget& window, const QRegion& windowPixels, const QRegion& fine, qreal ratio);

// Has every page of the hidden `window`'s surface written once, by a thread
// of its own, at the size the window will first be drawn at: a page costs
// most when first written, and a screen of twice the density has four times
// as many. Wait for the result before the window is painted or resized.
// Nothing is done on Wayland.
std::future<void> preparePixels(QWidget& window);

// Makes `window` (hidden) belong to `owner`: a dialog of its, so the
// taskbar lists the game once, or a part of the owner's surface where that
// is the one way to show it over the owner.
void belongTo(QWidget& window, QWidget& owner);

// Puts the centre of `window`, frame and all, on the centre of `owner` (on
// the primary screen's when null), never above or left of the screen's
// corner; a part of a surface goes on its surface's centre.
void centreOn(QWidget& window, const QWidget* owner);

// Shows `window` so that no other window of the program takes input (a part
// of a surface: nothing else of it), and returns when it closes. The loop runs on the game clock: timer ticks,
// repaints and the window's own events go on meanwhile.
void showModal(QWidget& window);

// A message box: the text (a carriage return starts a new line), no icon,
// one OK button that Enter and Esc press, the title as caption. It stands on
// the screen's centre (on Wayland, where the compositor puts it); over a
// window the game shows, where a client cannot place its windows (Wayland)
// or the window manager tells no frames, it is drawn on that window, on its
// centre.
void message(const QString& text);

// Asks the application to end once control is back in the main loop; the
// code still running further up the stack runs to its end first.
void terminate();
bool terminating();

// Starts `program` with no arguments in the working directory, on its own;
// returns why it could not, in words a player reads, or nothing.
QString startCopy(const QString& program);

// Asks for a fresh copy of the program once this run is over: finishRun
// starts it.
void askRestart();
// What the program does once its main loop is over. Where a fresh copy was
// asked for, it takes every window off the screen, waits until the display
// server has them gone, so that no two boards ever show at once, and only
// then starts the program's own executable again, once; when that fails,
// the error box tells why. Tests replace the launcher with one that returns
// what startCopy would.
void finishRun();
using RestartHook = QString (*)();
void setRestartHook(RestartHook hook);

}  // namespace ui
