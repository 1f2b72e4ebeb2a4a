#pragma once
// A window dressed in its background even when the outline fails: a
// picture whose outline no window can take (a checkerboard, noise) is still
// the window's picture, shown on a plain rectangle, and the failure is
// handed on to be told.
#include <exception>
#include <optional>
#include <string>

#include "media/density.h"

namespace media {

struct DressingAttempt {
  Dressing dressing;                  // its outline empty when it failed
  std::exception_ptr outlineFailure;  // the error naming the picture
};

// As dressingOf; a missing or damaged background still throws, as it
// leaves nothing to show.
DressingAttempt tryDressing(const Pack& pack, format::Window window, const std::string& name,
                            format::Density density, std::optional<QRgb> seeThrough = std::nullopt);

}  // namespace media
