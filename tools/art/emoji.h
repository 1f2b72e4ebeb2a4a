#pragma once
// Emoji pictures from the Noto Color Emoji font. Its glyphs are bitmaps of
// one size only, so each is drawn at that size and scaled down here with
// smoothing, which looks better than letting the font engine do it.
#include <QImage>
#include <QString>

namespace art {

// The emoji `text` trimmed to its visible pixels and scaled to fit a
// `box` × `box` square, transparent around it. Throws std::runtime_error
// when the font is missing or has no such glyph (a blank face would make
// two tiles look like a pair). With a `scale`, it has that many pixels to
// each of the box's, and says so in its device pixel ratio.
QImage emojiImage(const QString& text, int box, int scale = 1);

}  // namespace art
