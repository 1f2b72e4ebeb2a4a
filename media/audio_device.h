#pragma once
// The game's own two-voice mix on SDL2's audio, made on first use and
// closed at exit.
#include "media/audio.h"

namespace media {

Audio& deviceAudio();
// Starts opening the device in the background.
void prepareDevice();

}  // namespace media
