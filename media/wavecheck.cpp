#include "media/wavecheck.h"

#include <QtEndian>
#include <fstream>

namespace media {

bool waveCutShort(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const auto fileSize = static_cast<unsigned long long>(in.tellg());
  in.seekg(0);
  char riff[12];
  if (!in.read(riff, sizeof riff) || std::string_view(riff, 4) != "RIFF" ||
      std::string_view(riff + 8, 4) != "WAVE")
    return false;
  // Walk the chunks to "data"; each step moves forward, so this ends.
  unsigned long long at = sizeof riff;
  char header[8];
  while (in.seekg(static_cast<std::streamoff>(at)) && in.read(header, sizeof header)) {
    const unsigned long long size = qFromLittleEndian<quint32>(header + 4);
    at += sizeof header;
    if (std::string_view(header, 4) == "data") return at + size > fileSize;
    at += size + (size & 1);
  }
  return true;  // no sound data before the end
}

}  // namespace media
