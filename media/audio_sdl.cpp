// SDL2_mixer behind the Audio face. Only the audio subsystem is started:
// video belongs to Qt.
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>

#include "media/audio_device.h"
#include "media/error.h"
#include "media/musicstream.h"
#include "media/sdl_lib.h"
#include "media/wavecheck.h"

namespace media {

namespace {

constexpr int kEffectChannel = 0;

// What the desktop's volume controls list the game's sound under, so a
// player can find it to quiet the music. A player's own SDL_APP_NAME and
// the like still win over these.
void nameTheStream(const SdlLib& s) {
  s.SetHint(SDL_HINT_APP_NAME, "Тимпа");
  s.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Тимпа");
  s.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Звуки и музыка");
}

// The real device if there is one, else SDL's silent one: the game then
// runs mute but still decodes, so a broken music file is still found.
const SdlLib* openDeviceOrSilence() {
  const SdlLib* s = sdl();
  if (!s) return nullptr;
  const auto open = [s] {
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the game,
    // which never asks SDL for events, could then not be stopped by them.
    s->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    nameTheStream(*s);
    if (s->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (s->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    s->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  if (open()) return s;
  s->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return open() ? s : nullptr;
}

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
    if (!sdl_) return;
    const SdlLib& s = *sdl_;
    s.HaltChannel(-1);
    s.HaltMusic();
    for (auto& [name, effect] : effects_) s.FreeChunk(effect.chunk);
    if (music_) s.FreeMusic(music_);
    s.CloseAudio();
    s.MixQuit();
    s.QuitSubSystem(SDL_INIT_AUDIO);
    s.Quit();
  }

  // Opening a device can take a while (a sound server answering); done
  // beside the start-up, the first sound finds it ready.
  void prepare() {
    if (tried_ || pending_.valid()) return;
    pending_ = std::async(std::launch::async, [] {
      const SdlLib* s = openDeviceOrSilence();
      // SDL keeps an error buffer for each thread, and frees it only for
      // threads of its own.
      if (const SdlLib* lib = sdl()) lib->TLSCleanup();
      return s;
    });
  }

  void playEffect(const std::string& name, const QByteArray& wave) override {
    if (!ensureOpen()) return;
    if (Mix_Chunk* chunk = chunkFor(name, wave)) sdl_->PlayChannelTimed(kEffectChannel, chunk, 0, -1);
  }

  void openMusic(const std::string& path) override {
    const std::string file = std::filesystem::path(path).filename().string();
    if (!ensureOpen())
      throw Error("Не удалось открыть файл " + file + ": нет даже беззвучного устройства");
    const std::string failed = "Не удалось открыть файл " + file + ": ";
    SDL_RWops* rw = openMusicStream(*sdl_, path, failed);
    // From a stream, SDL_mixer picks the decoder by the content, not by the
    // ".wav" in the name. It closes the stream, also when it fails.
    Mix_Music* music = sdl_->LoadMUS_RW(rw, 1);
    if (!music) throw Error(failed + sdl_->GetError());
    if (music_) {
      sdl_->HaltMusic();
      sdl_->FreeMusic(music_);
    }
    music_ = music;
  }

  void playMusic() override {
    if (music_) sdl_->PlayMusic(music_, -1);
  }

 private:
  bool ensureOpen() {
    if (!tried_) {
      sdl_ = pending_.valid() ? pending_.get() : openDeviceOrSilence();
      tried_ = true;
    }
    return sdl_ != nullptr;
  }

  // The same few effects play over and over ("rotate" at every turn), so
  // each name keeps its decoded chunk while its bytes stay the same.
  Mix_Chunk* chunkFor(const std::string& name, const QByteArray& wave) {
    auto it = effects_.find(name);
    if (it != effects_.end() && it->second.wave == wave) return it->second.chunk;
    if (it != effects_.end()) {
      sdl_->FreeChunk(it->second.chunk);  // halts it first if still playing
      effects_.erase(it);
    }
    // Anything else could make SDL set gigabytes aside for a few bytes.
    if (wave.size() > INT_MAX || !effectFits(wave)) return nullptr;
    SDL_RWops* rw = sdl_->RWFromConstMem(wave.constData(), static_cast<int>(wave.size()));
    if (!rw) return nullptr;
    // Closed here: SDL_mixer 2.6 leaves it open when it knows no decoder for
    // the bytes, even when asked to close it.
    Mix_Chunk* chunk = sdl_->LoadWAV_RW(rw, 0);
    sdl_->RWclose(rw);
    if (chunk) effects_.emplace(name, Effect{wave, chunk});
    return chunk;
  }

  struct Effect {
    QByteArray wave;
    Mix_Chunk* chunk;
  };

  std::future<const SdlLib*> pending_;
  bool tried_ = false;
  const SdlLib* sdl_ = nullptr;  // set once the device is open
  std::map<std::string, Effect> effects_;
  Mix_Music* music_ = nullptr;
};

SdlAudio& device() {
  static SdlAudio audio;
  return audio;
}

}  // namespace

Audio& deviceAudio() { return device(); }

void prepareDevice() { device().prepare(); }

}  // namespace media
