#pragma once
// Pictures made at the screen's density, drawn one of their pixels to one
// of the screen's.
#include <QImage>
#include <QPainter>
#include <QRect>

namespace ui {

// Draws `part` (in the window's units) of `picture`, whose device pixel
// ratio is the screen's. A packed picture (three bytes a pixel, as the
// dense backgrounds are kept) goes to Qt a band of rows at a time: handed
// over whole, it was converted span by span on Qt's drawing threads, eight
// of them started for the first frame.
void drawPixelForPixel(QPainter& painter, const QImage& picture, const QRect& part);

}  // namespace ui
