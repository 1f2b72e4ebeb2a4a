#pragma once
// Drawing a window's outline and fades with transparent pixels, where a
// compositor shows the desktop through them (Wayland, X11 composited).
#include <QRect>
#include <QRegion>
#include <cstdint>

class QWidget;

namespace ui {

// Makes `window` keep an alpha channel and clears over everything it draws
// what lies outside `shape`, which is in pixels `ratio` to a window pixel:
// on a screen of that density, each of its own pixels.
void cutOut(QWidget& window, const QRegion& shape, qreal ratio);
void paintAlpha(QWidget& window, std::uint8_t alpha);

// The smallest rectangle of whole pixels that covers `r` made `factor`
// times larger.
QRect covering(const QRect& r, qreal factor);

// Takes both away again: the window draws all of itself, opaque.
void uncut(QWidget& window);

}  // namespace ui
