/*
 * Names the pack's entries: each picture or sound gets a fixed type and base name, and pictures'
 * names also pass through inSet, which marks the density.
 */
#include "format/entries.h"

namespace format {

namespace {

std::string inSet(std::string name, Density density) {
  if (density == kStandard) return name;
  // At scale 2, "rub" becomes "rub@2x".
  return name + "@" + std::to_string(density.scale) + "x";
}

}  // namespace

Content contentOf(const Entry& entry) {
  if (entry.type == "BITMAP") return Content::Bitmap;
  if (entry.type == "WAVE") return Content::Wave;
  // Any type not matched above, even an unknown one, counts as JPEG.
  return Content::Jpeg;
}

Entry faceEntry(int pair, Density density) {
  return {"RCDATA", inSet("R00" + std::to_string(pair), density)};
}

Entry backEntry(Density density) { return {"RCDATA", inSet("rub", density)}; }

Entry backgroundEntry(Window window, Density density) {
  return {"BITMAP", inSet(window == Window::Board ? "backfon1" : "backfon2", density)};
}

Entry soundEntry(Sound sound) {
  switch (sound) {
    case Sound::Turn: return {"WAVE", "rotate"};
    case Sound::Pair: return {"WAVE", "strik"};
    case Sound::Result: break;
  }
  return {"WAVE", "kare"};
}

bool pictureSizeAllowed(QSize size) {
  // Both side limits can hold while the area fails: 8192 × 8192 is twice kMaxPicturePixels, 8192 ×
  // 4096 just fits.
  return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
         size.height() <= kMaxPictureSide &&
         static_cast<long long>(size.width()) * size.height() <= kMaxPicturePixels;
}

}  // namespace format
