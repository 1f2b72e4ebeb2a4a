#pragma once
// SDL_mixer plays a WAVE file cut short as if it were whole, looping the
// stump; a music file that lost its tail is told about instead.
#include <string>

namespace media {

// Whether `path` is a RIFF WAVE whose sound data run past the end of the
// file. Anything that is not a RIFF WAVE gives false: the decoder judges it.
bool waveCutShort(const std::string& path);

}  // namespace media
