#pragma once
// Stands in for the sound device: remembers what was played, when, and can
// be told that the music will not open.
#include <string>
#include <vector>

#include "media/audio.h"
#include "media/error.h"

namespace testing_support {

class RecordingAudio final : public media::Audio {
 public:
  RecordingAudio() { media::setAudio(this); }
  ~RecordingAudio() override { media::setAudio(nullptr); }

  void playEffect(const std::string& name, const QByteArray& wave) override {
    effects.push_back(name);
    if (wave.isEmpty()) emptyEffects.push_back(name);
  }
  void openMusic(const std::string& path) override {
    if (musicFails) throw media::Error("Не удалось открыть файл fon.wav: test");
    openedMusic = path;
  }
  void playMusic() override { ++musicStarts; }

  std::vector<std::string> effects;
  std::vector<std::string> emptyEffects;
  std::string openedMusic;
  int musicStarts = 0;
  bool musicFails = false;
};

}  // namespace testing_support
