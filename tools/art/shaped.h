#pragma once
// Backgrounds of the two shaped windows. The game cuts every pixel of the
// key colour out of the window, so the outline is drawn without smoothing
// against the key colour and the inside is sealed: no inside pixel may be
// the key colour, nor pure black (the result window cuts black out too).
#include <QImage>
#include <QPainterPath>
#include <QSize>

namespace art {

// A canvas of `size` filled with the key colour, `scale` pixels to each of
// the window's (its device pixel ratio), painted on in the window's sizes.
QImage keyCanvas(QSize size, int scale = 1);

// Every pixel outside `outline` becomes the key colour; every pixel inside
// that came out as the key colour or black is nudged to a near colour.
// `outline` is rasterised without smoothing, exactly as it was painted.
void sealOutline(QImage& img, const QPainterPath& outline);

// Throws std::runtime_error unless the pixel at `at` is the key colour:
// the window takes its key from there, so a wrong key hides the whole board.
void requireKeyAt(const QImage& img, QPoint at, const char* what);

}  // namespace art
