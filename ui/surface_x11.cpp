#include "ui/surface_x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "ui/box.h"
#include "ui/centring.h"
#include "ui/cutout.h"
#include "ui/onscreen.h"
#include "ui/panel.h"
#include "ui/xcb.h"

namespace ui {

// What a compositing way left on the window goes: the painted alpha, the
// cut-out pixels and the input region the shape now is again.
void PlainX11::adopt(QWidget& window, std::uint8_t alpha, const Outline& shape, bool shaped) {
  uncut(window);
  if (xcb_connection_t* c = xcb(); c && window.internalWinId())
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, static_cast<xcb_window_t>(window.internalWinId()),
                   0, 0, XCB_NONE);
  if (shaped) applyShape(window, shape);
  setAlpha(window, alpha);
}

void PlainX11::setAlpha(QWidget& window, std::uint8_t alpha) {
  window.setWindowOpacity(alpha / 255.0);
  // Qt keeps X requests until its loop runs dry, which a fade's short waits
  // never let happen: send each step to the window manager at once.
  if (xcb_connection_t* c = xcb()) xcb_flush(c);
}

// Qt reads an empty mask as no mask at all, so a pixel outside the window
// stands in for "nothing".
void PlainX11::applyShape(QWidget& window, const Outline& shape) {
  window.setMask(shape.coarse.isEmpty() ? QRegion(-1, -1, 1, 1) : shape.coarse);
}

// A dialog of the board's: the window manager knows whose it is, and a
// taskbar lists the game once. A window manager that tells no frames (sway's
// XWayland) raises the board over its dialogs on a click and lets no program
// raise them again: there what belongs to the board is drawn on it.
void PlainX11::belongTo(QWidget& window, QWidget& owner) {
  if (framesUntold()) return makePanel(window, owner);
  window.setParent(&owner, window.windowFlags() | Qt::Dialog);
}

void PlainX11::centreOn(QWidget& window, const QWidget* owner) {
  if (!isPanel(window)) return keepCentred(window, owner);
  centrePanel(window);
}

void PlainX11::showModal(QWidget& window) {
  if (isPanel(window)) return showPanel(window);
  showModalWindow(window, true);
}

// Over the board, drawn on it where frames are untold, as its dialogs are.
std::unique_ptr<Box> PlainX11::newBox(QWidget* shown) {
  if (shown && framesUntold()) return panelBox(*shown);
  return screenBox();
}

std::unique_ptr<Surface> plainX11() { return std::make_unique<PlainX11>(); }

}  // namespace ui
