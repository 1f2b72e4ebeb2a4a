/*
 * Reads a WAV file held in memory by walking its chunks: parseWave takes the format from "fmt "
 * and the samples from the first "data" after it. le16 and le32 build each number byte by byte, so
 * neither the host's byte order nor alignment matters.
 */
#include "unit/tools/support/wave.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tools_test {

namespace {

std::uint32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}
std::uint16_t le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint16_t(u[0] | (u[1] << 8));
}

}  // namespace

double Wave::peakDb() const {
  int peak = 0;
  // Widened to int first, since -32768 has no positive 16-bit counterpart; it gives a peak of
  // 32768, which is 0 dB.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak ? 20 * std::log10(peak / 32768.0) : -200;
}

Wave parseWave(const QByteArray& b) {
  Wave w;
  if (b.size() < 12 || std::memcmp(b.constData(), "RIFF", 4) || std::memcmp(b.constData() + 8, "WAVE", 4))
    return w;
  bool fmt = false;
  for (qsizetype at = 12; at + 8 <= b.size();) {
    const char* chunk = b.constData() + at;
    const qsizetype size = le32(chunk + 4);
    if (at + 8 + size > b.size()) return w;
    if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
      w.format = le16(chunk + 8);
      w.channels = le16(chunk + 10);
      w.rate = int(le32(chunk + 12));
      w.bits = le16(chunk + 22);
      fmt = true;
    } else if (!std::memcmp(chunk, "data", 4) && fmt) {
      if (w.format == 1 && w.bits == 16) {
        w.samples.resize(std::size_t(size / 2));
        for (std::size_t i = 0; i < w.samples.size(); ++i)
          w.samples[i] = std::int16_t(le16(chunk + 8 + 2 * i));
      }
      // Set for other formats too, whose samples stay empty.
      w.ok = true;
      return w;
    }
    // A chunk of odd length is followed by a pad byte its size leaves out: 5 bytes of content move
    // `at` on by 14.
    at += 8 + size + (size & 1);
  }
  return w;
}

}  // namespace tools_test
