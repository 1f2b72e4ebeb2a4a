#pragma once
// The SDL2_mixer audio, made on first use and closed at exit.
#include "media/audio.h"

namespace media {

Audio& deviceAudio();

}  // namespace media
