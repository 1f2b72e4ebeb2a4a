#pragma once
// SDL2_mixer as the reference the game's own mix is held to: what its
// reader makes of sound files for a 16-bit stereo 44.1 kHz device.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace fixtures {

using Samples = std::vector<qint16>;

// `n` bytes of 16-bit little-endian samples.
Samples samplesOf(const char* bytes, long long n);

// Each file as SDL2_mixer loads it, on a device of its own (its recording
// goes to a scrap file, and the program's own disk file is given back);
// an empty list of samples where it loads nothing.
std::vector<Samples> mixerDecoded(const std::vector<QByteArray>& waves);

}  // namespace fixtures
