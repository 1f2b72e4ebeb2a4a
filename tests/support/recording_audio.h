#pragma once
// Stands in for the sound device: remembers what was played, when, and can
// be told that the music will not open.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media/audio.h"
#include "media/error.h"
#include "ui/clock.h"

namespace testing_support {

class RecordingAudio final : public media::Audio {
 public:
  RecordingAudio() { media::setAudio(this); }
  ~RecordingAudio() override { media::setAudio(nullptr); }

  void playEffect(const std::string& name, const QByteArray& wave) override {
    effects.push_back(name);
    started.emplace_back(name, ui::clock().now());
    if (wave.isEmpty()) emptyEffects.push_back(name);
  }
  void openMusic(const std::string& path) override {
    if (musicFails) throw media::Error("Не удалось открыть файл fon.wav: test");
    openedMusic = path;
  }
  void playMusic() override { ++musicStarts; }

  std::vector<std::string> effects;
  // Each effect with the moment it started on the game clock.
  std::vector<std::pair<std::string, std::uint32_t>> started;
  std::vector<std::string> emptyEffects;
  std::string openedMusic;
  int musicStarts = 0;
  bool musicFails = false;
};

}  // namespace testing_support
