#include "format/entries.h"

namespace format {

namespace {

std::string inSet(std::string name, Density density) {
  if (density == kStandard) return name;
  return name + "@" + std::to_string(density.scale) + "x";
}

}  // namespace

Content contentOf(const Entry& entry) {
  if (entry.type == "BITMAP") return Content::Bitmap;
  if (entry.type == "WAVE") return Content::Wave;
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

std::vector<Entry> pictureEntries(Density density) {
  std::vector<Entry> list;
  for (int pair = 1; pair <= kPairs; ++pair) list.push_back(faceEntry(pair, density));
  list.push_back(backEntry(density));
  list.push_back(backgroundEntry(Window::Board, density));
  list.push_back(backgroundEntry(Window::Result, density));
  return list;
}

std::vector<Entry> completePack() {
  std::vector<Entry> list = pictureEntries(kStandard);
  for (const Sound sound : kSounds) list.push_back(soundEntry(sound));
  return list;
}

bool pictureSizeAllowed(QSize size) {
  return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
         size.height() <= kMaxPictureSide &&
         static_cast<long long>(size.width()) * size.height() <= kMaxPicturePixels;
}

}  // namespace format
