// No driver can be opened here: the game must still run, mute, and still
// judge its music file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.h"
#include "media/audio.h"

namespace {

const bool kNoDriver = setenv("SDL_AUDIODRIVER", "timpa-no-such-driver", 1) == 0;

TEST(NoDevice, SilentDeviceStandsIn) {
  ASSERT_TRUE(kNoDriver);
  fixtures::TempCwd cwd;
  fixtures::writeFile(cwd / "fon.wav", fixtures::wave(0.1, 440, 0.5));
  media::audio().openMusic((cwd / "fon.wav").string());
  ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

// The first sound of a game may be what opens the device: on a machine
// without one it opens the silent device too, whatever its bytes.
TEST(NoDevice, EffectsOpenTheSilentDevice) {
  ASSERT_TRUE(kNoDriver);
  for (const QByteArray& wave : {QByteArray(), QByteArray("RIFF junk"), fixtures::wave(0.01, 1000, 0.5)})
    media::audio().playEffect("rotate", wave);
  ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

}  // namespace
