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

namespace {

bool riffWave(const QByteArray& b) {
  return b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WAVE";
}

void putChunk(QByteArray& out, const char* id, const QByteArray& data) {
  char size[4];
  qToLittleEndian<quint32>(static_cast<quint32>(data.size()), size);
  out.append(id, 4).append(size, 4).append(data);
  if (data.size() & 1) out.append('\0');
}

}  // namespace

bool waveWhole(const QByteArray& wave) {
  if (!riffWave(wave)) return false;
  const auto size = static_cast<unsigned long long>(wave.size());
  unsigned long long at = 12;
  while (at + 8 <= size) {
    const char* header = wave.constData() + at;
    const unsigned long long length = qFromLittleEndian<quint32>(header + 4);
    at += 8;
    if (std::string_view(header, 4) == "data") return at + length <= size;
    at += length + (length & 1);
  }
  return false;  // no sound data before the end
}

MusicImage musicImage(const QByteArray& file) {
  if (file.startsWith("FORM") || file.startsWith("WAVE")) return {{}, "такой формат не поддерживается"};
  if (!riffWave(file)) return {file, {}};
  const auto size = static_cast<unsigned long long>(file.size());
  QByteArray format;
  unsigned long long at = 12;
  while (at + 8 <= size) {
    const char* header = file.constData() + at;
    const std::string_view id(header, 4);
    const unsigned long long length = qFromLittleEndian<quint32>(header + 4);
    at += 8;
    if (at + length > size) break;
    const QByteArray body = file.mid(static_cast<qsizetype>(at), static_cast<qsizetype>(length));
    if (id == "fmt " && format.isNull()) {
      if (length < 16) return {{}, "данные повреждены"};
      const int channels = qFromLittleEndian<quint16>(body.constData() + 2);
      if (channels < 1 || channels > 8) return {{}, "такое число каналов не поддерживается"};
      format = body;
    } else if (id == "data") {
      if (format.isNull()) return {{}, "данные повреждены"};  // no format before the sound
      QByteArray out("RIFF\0\0\0\0WAVE", 12);
      putChunk(out, "fmt ", format);
      putChunk(out, "data", body);
      qToLittleEndian<quint32>(static_cast<quint32>(out.size() - 8), out.data() + 4);
      return {out, {}};
    }
    at += length + (length & 1);
  }
  return {{}, "данные обрываются"};  // no whole sound data before the end
}

}  // namespace media
