#pragma once
// A player's picture laid on a face card, as the built-in faces are: the
// cream card with its rounded corners and edge, the picture in its window.
// A picture close to the window's shape fills it (a little cut from its
// longer sides); any other is shown whole, scaled to fit, on the cream.
#include <QImage>
#include <QRect>
#include <QSize>

#include "format/entries.h"

namespace pack {

// The face as the board shows it, in the game's own pixels.
inline constexpr QSize kFaceSize = format::faceSize(format::kStandard);

enum class FaceFit {
  Card,  // on the card, as above
  Crop,  // edge to edge, the middle cut to the face's shape, no card
};

// How much longer one side may be, against the window's shape, for the
// picture still to fill it: at most a fifth of it is cut away.
inline constexpr double kFillsWithin = 1.25;

// The middle of a picture of `picture`'s size with the shape of `size`:
// what is cut out of it, before any scaling, so the work follows what is
// made, not the picture's shape. Empty when the picture is too thin to give
// one whole pixel of it across.
QRect shapeCut(QSize picture, QSize size);

// The middle of `picture` cut to the shape of `size` and scaled to it,
// smoothly: today's edge-to-edge face, and the back. A null image when
// shapeCut is empty or the memory is not there.
QImage cutToShape(const QImage& picture, QSize size);

// Whether a picture of `picture`'s size gives at least one pixel each way
// once laid at `target` as `fit` says; a thinner one would show nothing.
bool laysOn(QSize picture, QSize target, FaceFit fit);

// The face at `target`: the card is laid out for the face's own size and
// drawn scaled to `target` (twice the size for a high-density face), the
// picture scaled smoothly from `picture` straight to the pixels it covers.
// Where `picture` is see-through, the card shows (Crop keeps it see-through).
// A null image when the picture does not lay on it (laysOn) or the memory
// is not there.
QImage layFace(const QImage& picture, QSize target, FaceFit fit);

}  // namespace pack
