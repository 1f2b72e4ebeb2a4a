#pragma once
// The one door to the sound device. Effects are started and never waited
// for; one channel, so a new effect cuts off the one still playing; a
// missing or busy device keeps them silent without a word. The music is
// opened synchronously and loops until the process ends.
#include <QByteArray>
#include <memory>
#include <string>

namespace media {

class Audio {
 public:
  virtual ~Audio() = default;
  // `name` is the resource name ("rotate", "strik", "kare"), for the record.
  virtual void playEffect(const std::string& name, const QByteArray& wave) = 0;
  // Throws media::Error with the library's text when the file cannot be opened.
  virtual void openMusic(const std::string& path) = 0;
  // Plays the opened music, again and again from the start.
  virtual void playMusic() = 0;
};

// The audio every caller uses; SDL2_mixer unless a test installed another.
Audio& audio();
// Installs `a` (not owned) for tests; nullptr goes back to the device.
void setAudio(Audio* a);

}  // namespace media
