/*
 * Checks that an installed media::Audio receives the calls made through media::audio(), in order
 * and with their arguments, by logging each as a line of text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "media/audio.h"

namespace {

struct FakeAudio : media::Audio {
  std::vector<std::string> calls;
  void playEffect(const std::string& name, const QByteArray& wave) override {
    calls.push_back("effect " + name + " " + wave.toStdString());
  }
  void openMusic(const std::string& path) override { calls.push_back("open " + path); }
  void playMusic() override { calls.push_back("play"); }
};

TEST(AudioSwitch, InstalledAudioTakesEveryCallUntilRemoved) {
  FakeAudio fake;
  media::setAudio(&fake);
  media::audio().playEffect("kare", "bytes");
  media::audio().openMusic("fon.wav");
  media::audio().playMusic();
  // Removed before the fake, a local, is destroyed, or later callers of media::audio() would reach
  // a dead object.
  media::setAudio(nullptr);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"effect kare bytes", "open fon.wav", "play"}));
  EXPECT_NE(&media::audio(), &fake);
}

}  // namespace
