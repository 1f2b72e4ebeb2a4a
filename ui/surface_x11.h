#pragma once
// Plain X11, and the offscreen platform of the tests, which behaves alike:
// the window shape cuts the outline, window opacity fades it (where a
// compositing manager honours it), the result window is the board's dialog
// and every window goes where it is moved.
#include "ui/surface.h"

namespace ui {

class PlainX11 : public Surface {
 public:
  void adopt(QWidget& window, std::uint8_t alpha, const QRegion& shape, bool shaped) override;
  void setAlpha(QWidget& window, std::uint8_t alpha) override;
  void applyShape(QWidget& window, const QRegion& shape) override;
  void belongTo(QWidget& window, QWidget& owner) override;
  void centreOn(QWidget& window, const QWidget* owner) override;
  void showModal(QWidget& window) override;
  std::unique_ptr<Box> newBox(QWidget* shown) override;
};

}  // namespace ui
