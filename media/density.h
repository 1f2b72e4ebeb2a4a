#pragma once
// The game's side of the picture sets (format/entries.h, format/density.h):
// a window reads its pictures from the set its screen needs and takes the
// standard one wherever a pack has none in that set, as older packs have not.
#include <QImage>
#include <QRegion>
#include <optional>
#include <string>

#include "format/entries.h"
#include "media/picture.h"

namespace media {

class Pack;

// Face `pair`, or the back, from the pictures of `density`, or from the
// standard ones where the pack has none of that set; throws media::Error
// when it has neither or the header cannot be read.
Picture facePicture(const Pack& pack, int pair, format::Density density);
Picture backPicture(const Pack& pack, format::Density density);

// A window's background, in the same way; missing in the pack, it throws as
// requireBitmap does.
struct Background {
  // As the window draws it: its device pixel ratio says how many of its
  // pixels make one of the window's. A dense one is kept in 24 bits a pixel:
  // it is the largest thing the game holds, and a quarter of it is nothing.
  QImage drawn;
  // At the window's own pixels, for its outline and its colours: a window
  // pixel is the key colour (from under (5, h - 5)) where any of the dense
  // pixels under it is, so no key colour is left at the edge; elsewhere it
  // takes the first of them. A standard background is this already.
  QImage window;
};
Background loadBackground(const Pack& pack, format::Window window, format::Density density);

// A background's outline: at the window's pixels for a window shape, and at
// the picture's own for the transparent pixels that draw it at the screen's
// density. A `see-through` colour is cut out besides the key colour.
struct BackgroundOutline {
  QRegion window, fine;
  qreal ratio = 1.0;
};
BackgroundOutline outlineOf(const Background& background, const std::string& name,
                            std::optional<QRgb> seeThrough = std::nullopt);

// A background with its outline, as a window is dressed in it. It touches
// only the pack and fresh pictures, so it may run on a thread of its own
// while the window builds the rest of itself.
struct Dressing {
  Background background;
  BackgroundOutline outline;
};
Dressing dressingOf(const Pack& pack, format::Window window, const std::string& name,
                    format::Density density, std::optional<QRgb> seeThrough = std::nullopt);

// The window-pixel view above of any background; one of ratio 1 is given
// back as it is.
QImage atWindowPixels(const QImage& background);

}  // namespace media
