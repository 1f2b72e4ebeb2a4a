/*
 * Loads the background outside the try, so its failure reaches the caller, while a media::Error
 * from the outline is kept beside the picture.
 */
#include "media/dressing.h"

#include "media/error.h"

namespace media {

DressingAttempt tryDressing(const Pack& pack, format::Window window, const std::string& name,
                            format::Density density, std::optional<QRgb> seeThrough) {
  DressingAttempt attempt{{loadBackground(pack, window, density), {}}, nullptr};
  try {
    attempt.dressing.outline = outlineOf(attempt.dressing.background, name, seeThrough);
  } catch (const Error&) {
    attempt.outlineFailure = std::current_exception();
  }
  return attempt;
}

}  // namespace media
