/*
 * Hands callers the installed Audio, or the device's own while the installed pointer is null.
 */
#include "media/audio.h"

#include "media/audio_device.h"

namespace media {

namespace {
Audio* installed = nullptr;
}  // namespace

Audio& audio() { return installed ? *installed : deviceAudio(); }

void setAudio(Audio* a) { installed = a; }

void prepareAudio() {
  if (!installed) prepareDevice();
}

}  // namespace media
