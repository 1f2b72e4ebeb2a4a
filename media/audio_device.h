#pragma once
// The SDL2_mixer audio, made on first use and closed at exit.
#include "media/audio.h"

namespace media {

Audio& deviceAudio();
// Starts opening the device in the background.
void prepareDevice();

}  // namespace media
