/*
 * Checks a WAVE by walking its chunks without decoding any sound. effectFault first has waveWhole
 * prove that the chunks up to the sound data lie inside the bytes, then walks them again to find
 * the format and work out the decoded size. formatFault judges the format fields before that size
 * is computed from them.
 */
#include "format/wave.h"

#include <QtEndian>
#include <algorithm>
#include <string_view>

namespace format {

bool isRiffWave(const QByteArray& bytes) {
  // The size field in bytes 4 to 7 is not looked at; waveWhole goes by the real byte count.
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

std::string formatFault(const char* format, std::uint64_t length) {
  // The last field read ends at byte 16, so the caller must have that many readable whenever
  // `length` says so.
  if (length < 16) return "данные повреждены";
  const unsigned channels = qFromLittleEndian<quint16>(format + 2);
  const std::uint32_t rate = qFromLittleEndian<quint32>(format + 4);
  const unsigned bits = qFromLittleEndian<quint16>(format + 14);
  if (channels < 1 || channels > 8) return "такое число каналов не поддерживается";
  // SDL converts to the device's rate: 1 Hz would become 44100 times its size.
  if (rate < kMinRate || rate > kMaxRate) return "такая частота не поддерживается";
  // No bits, like no channels above, would have effectFault divide by zero.
  if (bits < 1 || bits > 64) return "такой формат не поддерживается";
  return {};
}

bool waveWhole(const QByteArray& wave) {
  if (!isRiffWave(wave)) return false;
  const auto size = static_cast<unsigned long long>(wave.size());
  unsigned long long at = 12;
  while (at + 8 <= size) {
    const char* header = wave.constData() + at;
    const unsigned long long length = qFromLittleEndian<quint32>(header + 4);
    at += 8;
    if (std::string_view(header, 4) == "data") return at + length <= size;
    // Chunks start on even offsets: a length of 5 moves on by 6. The sum is 64-bit, so a 32-bit
    // length cannot wrap it.
    at += length + (length & 1);
  }
  return false;  // no sound data before the end
}

std::string effectFault(const QByteArray& wave) {
  if (!waveWhole(wave)) return "данные обрываются";
  const char* format = nullptr;
  std::uint64_t formatLength = 0;
  for (qsizetype at = 12; at + 8 <= wave.size();) {
    const char* header = wave.constData() + at;
    const std::uint64_t length = qFromLittleEndian<quint32>(header + 4);
    // The first format chunk counts; later ones are skipped like unknown chunks.
    if (std::string_view(header, 4) == "fmt " && !format) {
      format = header + 8;
      formatLength = std::min<std::uint64_t>(length, static_cast<std::uint64_t>(wave.size() - at - 8));
    } else if (std::string_view(header, 4) == "data") {
      if (!format) return "данные повреждены";  // no format before the sound
      if (std::string fault = formatFault(format, formatLength); !fault.empty()) return fault;
      // What the sound becomes at the device: 16-bit stereo at 44.1 kHz.
      const unsigned channels = qFromLittleEndian<quint16>(format + 2);
      const std::uint32_t rate = qFromLittleEndian<quint32>(format + 4);
      const unsigned bits = qFromLittleEndian<quint16>(format + 14);
      const long double frames = static_cast<long double>(length) * 8 / (channels * bits);
      // Four bytes a frame at 44100 Hz is 176400 bytes a second, so the limit is about 95 seconds
      // whatever the source format.
      if (frames * 4 * 44100 / rate > static_cast<long double>(kMaxEffectBytes)) return "звук слишком длинный";
      return {};
    }
    at += static_cast<qsizetype>(8 + length + (length & 1));
  }
  return "данные обрываются";
}

}  // namespace format
