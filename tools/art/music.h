#pragma once
// The background music fon.wav: a quiet, gentle loop of a few bars.
#include <vector>

namespace art {

// Stereo, interleaved, peaking at -14 dBFS. Everything is rendered on a
// circle: a note that rings past the end of the loop, and the tail of the
// reverb, go on at its start, so the file repeats without a seam.
std::vector<float> backgroundMusic();

// The length of the loop in frames: eight bars at 72 beats a minute.
std::size_t musicFrames();

}  // namespace art
