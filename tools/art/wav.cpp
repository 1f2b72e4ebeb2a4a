/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, and writes byte
 * arrays to disk. Header numbers and samples go through the same little-endian helpers.
 */
#include "tools/art/wav.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace art {

namespace {

void put32(QByteArray& out, std::uint32_t v) {
  // Lowest byte first: 44100, or 0xAC44, goes out as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>(v >> 8));
}

}  // namespace

QByteArray encodeWav(const std::vector<float>& samples, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto ch = static_cast<std::uint16_t>(channels);
  QByteArray out;
  out.reserve(static_cast<qsizetype>(44 + dataBytes));
  out.append("RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
  put32(out, 36 + dataBytes);
  out.append("WAVEfmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, ch);
  put32(out, kRate);
  put32(out, static_cast<std::uint32_t>(kRate * channels * 2));
  put16(out, static_cast<std::uint16_t>(channels * 2));
  put16(out, 16);
  out.append("data");
  put32(out, dataBytes);
  for (float s : samples) {
    // Clipping before the conversion keeps loud samples from wrapping round; -1 gives -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

void writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  // Flushing here brings out errors that buffering could hide until the file closes.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() ||
      !f.flush())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                             f.errorString().toStdString());
}

}  // namespace art
