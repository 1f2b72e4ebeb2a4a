#pragma once
// A RIFF WAVE parsed far enough to check what the game's shuffle will get.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace tools_test {

struct Wave {
  bool ok = false;  // RIFF, WAVE, a fmt and a data chunk
  int format = 0;   // 1 = PCM
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;  // interleaved; only for 16-bit PCM

  double seconds() const { return ok && channels ? double(samples.size()) / channels / rate : 0; }
  // The loudest sample relative to full scale, in dB.
  double peakDb() const;
};

Wave parseWave(const QByteArray& bytes);

}  // namespace tools_test
