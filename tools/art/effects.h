#pragma once
// The three game sounds, mono, peaking at -6 dBFS.
#include <vector>

namespace art {

// A soft card flip, about a tenth of a second.
std::vector<float> flipSound();
// A bright bell for a found pair, half a second.
std::vector<float> chimeSound();
// A short fanfare for a cleared board, 1.2 seconds.
std::vector<float> fanfareSound();

}  // namespace art
