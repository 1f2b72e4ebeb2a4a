#pragma once
// Plain X11, and the offscreen platform of the tests, which behaves alike:
// the window shape cuts the outline (at the window's own density), window
// opacity fades it (where a compositing manager honours it), and every
// window goes where it is moved. The result window is the board's dialog,
// and a box a window of its own on the screen's centre; where the window
// manager tells no frames, both are drawn on the board instead, as parts of
// its surface on its centre (ui/panel.h), and a box shown before the board
// draws its own caption.
#include "ui/surface.h"

namespace ui {

class PlainX11 : public Surface {
 public:
  void adopt(QWidget& window, std::uint8_t alpha, const Outline& shape, bool shaped) override;
  void setAlpha(QWidget& window, std::uint8_t alpha) override;
  void applyShape(QWidget& window, const Outline& shape) override;
  void belongTo(QWidget& window, QWidget& owner) override;
  void centreOn(QWidget& window, const QWidget* owner) override;
  void showModal(QWidget& window) override;
  std::unique_ptr<Box> newBox(QWidget* shown) override;
};

}  // namespace ui
