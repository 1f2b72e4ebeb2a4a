#pragma once
// Which set of pictures (entries.h) a window draws, by the device pixel
// ratio of its screen.
#include "format/entries.h"

namespace format {

// The smallest set that covers `ratio`, the densest where none does, the
// standard one for a ratio of 1 or less.
Density densityFor(double ratio);

// Whether a picture of `density` is drawn 1:1 at `ratio`: only then may it
// go unsmoothed; at any other factor it is scaled smoothly.
bool drawnAtOwnSize(double ratio, Density density);

}  // namespace format
