// A whole pack as the game reads it: every resource it asks for, each
// picture decoded and every background shaped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/common.h"
#include "format/entries.h"
#include "media/error.h"
#include "media/pack.h"
#include "media/picture.h"
#include "rules/figures.h"

namespace {

const std::vector<std::string>& pictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int face = 1; face <= rules::kPairs; ++face) n.push_back(format::faceEntry(face, format::kStandard).name);
    n.push_back(format::backEntry(format::kStandard).name);
    return n;
  }();
  return names;
}

// What reading one picture resource came to: its bytes, or that it threw.
std::optional<QByteArray> readPicture(const media::Pack& pack, const std::string& name) {
  QByteArray bytes;
  try {
    bytes = media::readRCDATA(pack, name);
  } catch (const media::Error&) {
    return std::nullopt;
  }
  FUZZ_REQUIRE(bytes.size() <= format::kMaxEntryBytes);
  try {
    const media::Picture picture(bytes, name);
    FUZZ_REQUIRE(format::pictureSizeAllowed(picture.size()));
    const QImage& image = picture.image();
    FUZZ_REQUIRE(image.size() == picture.size());
    FUZZ_REQUIRE(image.format() == QImage::Format_RGB32);
  } catch (const media::Error&) {
  }
  return bytes;
}

void readBackground(const media::Pack& pack, const std::string& name) {
  try {
    const QImage image = media::loadBitmap(pack, name);
    if (image.isNull()) return;  // no such entry
    FUZZ_REQUIRE(image.format() == QImage::Format_RGB32);
    FUZZ_REQUIRE(format::pictureSizeAllowed(image.size()));
    fuzz::checkShapes(image);
  } catch (const media::Error&) {
  }
}

void readSound(const media::Pack& pack, const std::string& name) {
  std::optional<QByteArray> found;
  try {
    found = media::findWAVE(pack, name);
  } catch (const media::Error&) {
    // left empty: a damaged entry is told apart from a missing one no further
  }
  if (!found) {
    // Missing or damaged however it is asked for: the effect refuses it,
    // or stays silent.
    bool refused = false;
    try {
      refused = media::readEffect(pack, name).isEmpty();
    } catch (const media::Error&) {
      refused = true;
    }
    FUZZ_REQUIRE(refused);
    return;
  }
  FUZZ_REQUIRE(found->size() >= 12 && found->startsWith("RIFF") && found->mid(8, 4) == "WAVE");
  FUZZ_REQUIRE(media::readEffect(pack, name) == *found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = fuzz::scratchDir() / "blq.dll";
  fuzz::writeFile(path, {reinterpret_cast<const char*>(data), size});
  const media::PackHandle pack = media::openPackFile(path.string());
  if (!pack) return 0;

  std::vector<std::optional<QByteArray>> firstRead;
  for (const std::string& name : pictureNames()) firstRead.push_back(readPicture(*pack, name));
  for (const char* name : {"backfon1", "backfon2"}) readBackground(*pack, name);
  for (const char* name : {"rotate", "strik", "kare"}) readSound(*pack, name);

  // Reading an entry again (the game does, on a new game) gives the same.
  for (std::size_t i = 0; i < pictureNames().size(); ++i) {
    std::optional<QByteArray> again;
    try {
      again = media::readRCDATA(*pack, pictureNames()[i]);
    } catch (const media::Error&) {
    }
    FUZZ_REQUIRE(again == firstRead[i]);
  }
  return 0;
}
