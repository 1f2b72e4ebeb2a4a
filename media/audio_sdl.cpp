// The game's own two-voice mix on SDL2's audio. Only the audio subsystem is
// started: video belongs to Qt.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "media/audio_device.h"
#include "media/error.h"
#include "media/mixer.h"
#include "media/musicstream.h"
#include "media/sdl_lib.h"
#include "media/wavecheck.h"

namespace media {

namespace {

// What the desktop's volume controls list the game's sound under, so a
// player can find it to quiet the music. A player's own SDL_APP_NAME and
// the like still win over these.
void nameTheStream(const SdlLib& s) {
  s.SetHint(SDL_HINT_APP_NAME, "Тимпа");
  s.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Тимпа");
  s.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Звуки и музыка");
}

struct Device {
  const SdlLib* sdl = nullptr;
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec spec{};
  std::unique_ptr<TwoVoices> voices;
};

void SDLCALL mixInto(void* voices, Uint8* out, int len) { static_cast<TwoVoices*>(voices)->fill(out, len); }

// 16-bit stereo at 44.1 kHz, or what the card makes of it; blocks of 2048
// frames: the audio thread wakes 21 times a second, not 43, which halves
// what the game costs idle in play, for some 23 ms more before an effect.
bool openOn(const SdlLib& s, Device& d) {
  if (s.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 2048;
  want.callback = mixInto;
  // The voices need the format the device takes: made first, told it
  // after, before the device (opened paused) first asks them.
  auto voices = std::make_unique<TwoVoices>(s, want);
  want.userdata = voices.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = s.OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    s.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  voices->setDevice(have);
  d = Device{&s, id, have, std::move(voices)};
  s.PauseAudioDevice(id, 0);
  return true;
}

// The real device if there is one, else SDL's silent one: the game then
// runs mute but still reads its music, so a broken file is still found.
Device openDeviceOrSilence() {
  Device d;
  const SdlLib* s = sdl();
  if (!s) return d;
  // SDL would otherwise take SIGINT and SIGTERM for itself, and the game,
  // which never asks SDL for events, could then not be stopped by them.
  s->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  nameTheStream(*s);
  if (openOn(*s, d)) return d;
  s->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  openOn(*s, d);
  return d;
}

// Holds the device's lock while the voices change.
class Locked {
 public:
  explicit Locked(const Device& d) : d_(d) { d_.sdl->LockAudioDevice(d_.id); }
  ~Locked() { d_.sdl->UnlockAudioDevice(d_.id); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  const Device& d_;
};

class SdlAudio final : public Audio {
 public:
  // The menu icon beside the name: SDL 2.26 has no hint for it, but
  // PulseAudio's client library (SDL's sound goes through it, also to
  // PipeWire's PulseAudio server) takes it from the environment. Set once,
  // on the game's own thread, not on the one that opens the device; a
  // player's own setting is left alone.
  SdlAudio() { setenv("PULSE_PROP_application.icon_name", "timpa", 0); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  ~SdlAudio() override {
    // A device still being opened is waited for, so it is closed too.
    if (!tried_ && pending_.valid()) ensureOpen();
    if (!device_.sdl) return;
    const SdlLib& s = *device_.sdl;
    s.CloseAudioDevice(device_.id);  // its thread ends here, before the voices go
    device_.voices.reset();
    s.QuitSubSystem(SDL_INIT_AUDIO);
    s.Quit();
  }

  // Opening a device can take a while (a sound server answering); done
  // beside the start-up, the first sound finds it ready.
  void prepare() {
    if (tried_ || pending_.valid()) return;
    pending_ = std::async(std::launch::async, [] {
      Device d = openDeviceOrSilence();
      // SDL keeps an error buffer for each thread, and frees it only for
      // threads of its own.
      if (const SdlLib* lib = sdl()) lib->TLSCleanup();
      return d;
    });
  }

  void playEffect(const std::string& name, const QByteArray& wave) override {
    if (!ensureOpen()) return;
    if (std::shared_ptr<const Sound> sound = soundOf(name, wave)) {
      const Locked lock(device_);
      device_.voices->playEffect(std::move(sound));
    }
  }

  void openMusic(const std::string& path) override {
    const std::string file = std::filesystem::path(path).filename().string();
    if (!ensureOpen())
      throw Error("Не удалось открыть файл " + file + ": нет даже беззвучного устройства");
    const std::string failed = "Не удалось открыть файл " + file + ": ";
    auto music = std::make_unique<MusicFile>(path, failed);
    const Locked lock(device_);
    if (!device_.voices->setMusic(std::move(music))) throw Error(failed + device_.sdl->GetError());
  }

  void playMusic() override {
    if (!device_.sdl) return;
    const Locked lock(device_);
    device_.voices->playMusic();
  }

 private:
  bool ensureOpen() {
    if (!tried_) {
      device_ = pending_.valid() ? pending_.get() : openDeviceOrSilence();
      tried_ = true;
    }
    return device_.sdl != nullptr;
  }

  // The same few effects play over and over ("rotate" at every turn), so
  // each name keeps its converted sound while its bytes stay the same.
  std::shared_ptr<const Sound> soundOf(const std::string& name, const QByteArray& wave) {
    auto it = effects_.find(name);
    if (it != effects_.end() && it->second.wave == wave) return it->second.sound;
    if (it != effects_.end()) effects_.erase(it);  // the voice keeps its own hold while it plays
    // Anything else could make SDL set gigabytes aside for a few bytes.
    if (!effectFits(wave)) return nullptr;
    std::shared_ptr<const Sound> sound = soundFor(*device_.sdl, device_.spec, wave);
    if (sound) effects_.emplace(name, Effect{wave, sound});
    return sound;
  }

  struct Effect {
    QByteArray wave;
    std::shared_ptr<const Sound> sound;
  };

  std::future<Device> pending_;
  bool tried_ = false;
  Device device_;  // its library set once the device is open
  std::map<std::string, Effect> effects_;
};

SdlAudio& device() {
  static SdlAudio audio;
  return audio;
}

}  // namespace

Audio& deviceAudio() { return device(); }

void prepareDevice() { device().prepare(); }

}  // namespace media
