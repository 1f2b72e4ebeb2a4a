#pragma once
// How the screen draws the game's windows, one implementation per way:
// plain X11 (the window shape cuts the outline, window opacity fades it,
// windows go where they are moved; the tests' offscreen platform too), X11
// with a compositing manager (transparent pixels cut the outline, fades
// paint with alpha, the shape only keeps clicks off the cut-out pixels) and
// Wayland (as composited, and a client cannot place its windows, so what
// must sit over the board becomes a part of the board's surface). One is
// chosen at start and again when a compositing manager comes or goes;
// nothing outside ui/ knows which.
#include <QRegion>
#include <cstdint>
#include <memory>

class QWidget;

namespace ui {

class Box;

class Surface {
 public:
  virtual ~Surface() = default;

  // Takes `window` over from the way before, or dresses it on its first
  // alpha or outline: as it is now, `alpha` and (when `shaped`) `shape`.
  virtual void adopt(QWidget& window, std::uint8_t alpha, const QRegion& shape, bool shaped) = 0;
  virtual void setAlpha(QWidget& window, std::uint8_t alpha) = 0;
  virtual void applyShape(QWidget& window, const QRegion& shape) = 0;

  // Makes `window` (hidden) belong to `owner`, so that it shows over it.
  virtual void belongTo(QWidget& window, QWidget& owner) = 0;
  // Puts `window` on the centre of `owner` (of the screen when null).
  virtual void centreOn(QWidget& window, const QWidget* owner) = 0;
  // Shows `window` so that nothing else of the program takes input, and
  // returns when it closes; the loop runs on the game clock.
  virtual void showModal(QWidget& window) = 0;

  // A message box in this way's look, over `shown` (the window the game
  // shows now, or null), placed where the player looks for it.
  virtual std::unique_ptr<Box> newBox(QWidget* shown) = 0;
};

// The way the game's windows are drawn now.
Surface& surface();

enum class Way { plainX11, compositedX11, wayland };
// Makes `way` the one in use and hands it every window dressed so far.
// Tests on the offscreen platform choose a way by it.
void chooseWay(Way way);
Way currentWay();

std::unique_ptr<Surface> plainX11();
std::unique_ptr<Surface> compositedX11();
std::unique_ptr<Surface> wayland();

}  // namespace ui
