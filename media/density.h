#pragma once
// High-density pictures. Beside each picture (the 18 faces, the back and
// both backgrounds) a pack may carry one at twice the size, under the same
// type and the name with "@2x" after it: "RCDATA/R001@2x", "BITMAP/backfon1@2x".
// An older game only ever asks for the plain names, so it never reads them.
// A window draws from the set that covers its device pixel ratio, and takes
// the plain entry wherever a pack has no denser one.
#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

#include "media/picture.h"

namespace media {

class Pack;

// The sets a pack may hold pictures in: the plain one and the dense one.
inline constexpr int kPlainSet = 1;
inline constexpr int kDenseSet = 2;

// The entry name of `name` in `set`: "R001" in set 2 is "R001@2x"; set 1
// keeps the name as it is. Header-only, for the pack builder too.
inline std::string entryName(const std::string& name, int set) {
  return set == kPlainSet ? name : name + "@" + std::to_string(set) + "x";
}

// The set to draw at device pixel ratio `ratio`: the smallest that covers it,
// the densest where none does, the plain one for a ratio of 1 or less.
int setFor(double ratio);

// Whether a picture made for `set` is drawn 1:1 at `ratio`: only then may it
// go unsmoothed; at any other factor it is scaled smoothly.
bool drawnAtOwnSize(double ratio, int set);

struct SetBytes {
  QByteArray bytes;
  int set = kPlainSet;  // the set the bytes came from
};

// The bytes of "type/name" in `set`, or of the plain entry when the pack has
// no such entry in that set; nothing when it has neither. Throws as
// Pack::entry does for an entry it cannot read.
std::optional<SetBytes> findInSet(const Pack& pack, const std::string& type, const std::string& name,
                                  int set);

// The JPEG picture "RCDATA/name" of `set`, or the plain one where the pack
// has none in that set; throws media::Error when it has neither or the
// header cannot be read.
Picture tilePicture(const Pack& pack, const std::string& name, int set);

// A window's background from the pictures of `set`, or the plain one where
// the pack has none in that set; missing in the pack, it throws as
// requireBitmap does.
struct Background {
  // As the window draws it: its device pixel ratio says how many of its
  // pixels make one of the window's. A dense one is kept in 24 bits a pixel:
  // it is the largest thing the game holds, and a quarter of it is nothing.
  QImage drawn;
  // At the window's own pixels, for its outline and its colours: a window
  // pixel is the key colour (from under (5, h - 5)) where any of the dense
  // pixels under it is, so no key colour is left at the edge; elsewhere it
  // takes the first of them. A plain background is this already.
  QImage window;
};
Background loadBackground(const Pack& pack, const std::string& name, int set);

// The window-pixel view above of any background; one of ratio 1 is given
// back as it is.
QImage atWindowPixels(const QImage& background);

}  // namespace media
