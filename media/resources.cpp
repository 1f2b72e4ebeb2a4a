// The raw and the sound resources of a pack; pictures have bitmap.cpp and
// picture.cpp.
#include <cstdio>
#include <mutex>
#include <set>

#include "format/wave.h"
#include "media/pack_archive.h"

namespace media {

QByteArray readRCDATA(const Pack& pack, const std::string& name) {
  if (auto bytes = pack.entry("RCDATA", name)) return std::move(*bytes);
  throw pack.missing(name);
}

std::optional<QByteArray> findWAVE(const Pack& pack, const std::string& name) {
  std::optional<QByteArray> bytes = pack.entry("WAVE", name);
  // Just enough to refuse something that is not a RIFF WAVE at all; the
  // sound library's side judges the rest when it plays.
  if (bytes && !format::isRiffWave(*bytes)) throw pack.damaged(name);
  return bytes;
}

std::optional<QByteArray> findEffect(const Pack& pack, const std::string& name) {
  try {
    return findWAVE(pack, name);
  } catch (const Error& e) {
    // Told once: "strik" is read again at every pair.
    static std::mutex lock;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> hold(lock);
    if (told.insert(pack.name() + "/" + name).second) std::fprintf(stderr, "timpa: %s\n", e.what());
    return QByteArray();
  }
}

QByteArray readEffect(const Pack& pack, const std::string& name) {
  if (auto bytes = findEffect(pack, name)) return std::move(*bytes);
  throw pack.missing(name);
}

}  // namespace media
