/*
 * Walks a RIFF WAVE chunk by chunk, reading the chunk headers and the format but not the sound,
 * and returns a fresh header plus the position of the sound in the file. The first data chunk ends
 * the walk, and a format chunk must precede it; chunks of other kinds are stepped over unread.
 */
#include "media/wavecheck.h"

#include <QIODevice>
#include <QtEndian>

namespace media {

namespace {

// A real format chunk is 16 to 40 bytes; one of megabytes is no sound.
constexpr std::uint64_t kMaxFormatBytes = 64 * 1024;

void putHeader(QByteArray& out, const char* id, std::uint64_t size) {
  char bytes[4];
  qToLittleEndian<quint32>(static_cast<quint32>(size), bytes);
  out.append(id, 4).append(bytes, 4);
}

bool readAt(QIODevice& file, std::uint64_t at, char* out, qint64 n) {
  return file.seek(static_cast<qint64>(at)) && file.read(out, n) == n;
}

}  // namespace

MusicImage musicImage(QIODevice& file) {
  const auto size = static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0));
  char riff[12] = {};
  const bool whole12 = readAt(file, 0, riff, sizeof riff);
  const std::string_view magic(riff, 4);
  if (magic == "FORM" || magic == "WAVE") return {{}, 0, 0, 0, "такой формат не поддерживается"};
  // Anything shorter than 12 bytes or not RIFF/WAVE passes through as the whole file, with no
  // header put before it.
  if (!whole12 || magic != "RIFF" || std::string_view(riff + 8, 4) != "WAVE") return {{}, 0, size, size, {}};

  // Each step of the walk moves forward, so it ends.
  QByteArray format;
  std::uint64_t at = sizeof riff;
  char header[8];
  while (at + 8 <= size && readAt(file, at, header, sizeof header)) {
    const std::string_view id(header, 4);
    const std::uint64_t length = qFromLittleEndian<quint32>(header + 4);
    at += 8;
    // The sum is 64-bit, so a length near 4 GiB cannot wrap round. A chunk reaching past the end,
    // sound included, ends in the fault below.
    if (at + length > size) break;
    if (id == "fmt " && format.isNull()) {
      if (length < 16 || length > kMaxFormatBytes) return {{}, 0, 0, 0, "данные повреждены"};
      format.resize(static_cast<qsizetype>(length));
      if (!readAt(file, at, format.data(), format.size())) break;
      if (std::string fault = formatFault(format.constData(), length); !fault.empty())
        return {{}, 0, 0, 0, std::move(fault)};
    } else if (id == "data") {
      if (format.isNull()) return {{}, 0, 0, 0, "данные повреждены"};  // no format before the sound
      // The explicit 12 keeps the zero bytes in the literal; the size at offset 4 is filled in
      // last.
      QByteArray head("RIFF\0\0\0\0WAVE", 12);
      putHeader(head, "fmt ", static_cast<std::uint64_t>(format.size()));
      head.append(format);
      if (format.size() & 1) head.append('\0');
      putHeader(head, "data", length);
      // With a 16-byte format, head is 44 bytes; 1001 bytes of sound add a pad byte, so total is
      // 1046 and the RIFF size 1038.
      const std::uint64_t total = static_cast<std::uint64_t>(head.size()) + length + (length & 1);
      qToLittleEndian<quint32>(static_cast<quint32>(total - 8), head.data() + 4);
      return {head, at, length, total, {}};
    }
    at += length + (length & 1);
  }
  return {{}, 0, 0, 0, "данные обрываются"};  // no whole sound data before the end
}

}  // namespace media
