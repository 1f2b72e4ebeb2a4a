#pragma once
// Drawing a window's outline and fades with transparent pixels, where a
// compositor shows the desktop through them (Wayland, X11 composited).
#include <QRegion>
#include <cstdint>

class QWidget;

namespace ui {

// Makes `window` keep an alpha channel, clears over everything it draws
// what lies outside `shape`, and paints it with `alpha`.
void cutOut(QWidget& window, const QRegion& shape);
void paintAlpha(QWidget& window, std::uint8_t alpha);

// Takes both away again: the window draws all of itself, opaque.
void uncut(QWidget& window);

}  // namespace ui
