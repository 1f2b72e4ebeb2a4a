#pragma once
// A window's outline from its background picture: every pixel of the key
// colour (the pixel at (5, h - 5), exact RGB, alpha ignored) is cut out of
// the picture's rectangle. An empty picture gives an empty region; one too
// small to have that pixel (narrower than 6 or lower than 5) has no key
// colour and keeps its whole rectangle, and so does a picture of nothing
// but the key colour: a window is never cut away whole.
//
// An outline costs the window system and every repaint in proportion to its
// rectangles. A real background needs a few per row (rounded corners, a hole
// or two); a picture that needs more than kMaxOutlineRects (a checkerboard,
// noise) is no window's outline: keyColourOutline throws media::Error naming the
// picture (its resource name) rather than hand the window system a request
// it refuses. The window still wears the picture, uncut on a plain
// rectangle, and the error is told (media/dressing.h).
#include <QColor>
#include <QImage>
#include <QRegion>
#include <string>

namespace media {

// Over 25 a row of the board's 597, and still one plain X request.
inline constexpr int kMaxOutlineRects = 16384;

QRegion keyColourOutline(const QImage& picture, const std::string& name = "фона");

// The colours a window takes from its background: the key colour from
// (5, h - 5), and the result window's own colour from (2, h - 2), both of the
// picture as it was made. A picture cut to its window has lost those rows,
// so the cut one carries them (keepColours); any other is read where it is.
QRgb keyColour(const QImage& picture);
QColor backdropColour(const QImage& picture);
// Gives `cut` the colours of `whole`, the picture it was cut from.
void keepColours(const QImage& whole, QImage& cut);

// The picture's rectangle without every pixel of exactly `colour` (RGB);
// the whole rectangle when that would leave nothing. Throws as keyColourOutline.
QRegion regionWithout(const QImage& picture, QRgb colour, const std::string& name = "фона");

}  // namespace media
