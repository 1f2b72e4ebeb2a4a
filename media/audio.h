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
  // A WAVE the device cannot play stays silent.
  virtual void playEffect(const std::string& name, const QByteArray& wave) = 0;
  // Throws media::Error with the library's text when the file cannot be
  // opened. The file is judged even with no sound device (a silent device
  // stands in), so a broken fon.wav is told about on any machine.
  virtual void openMusic(const std::string& path) = 0;
  // Plays the opened music, again and again from the start.
  virtual void playMusic() = 0;
};

// The audio every caller uses; the device unless a test installed another.
// The device opens on first use (or when prepared), once per process.
Audio& audio();
// Installs `a` (not owned) for tests; nullptr goes back to the device.
void setAudio(Audio* a);
// Starts opening the device in the background, so that neither the start-up
// nor the first sound waits for it. Optional; nothing if a test's audio is in.
void prepareAudio();

}  // namespace media
