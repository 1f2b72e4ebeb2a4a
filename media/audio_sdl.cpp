// SDL2_mixer behind the Audio face. Only the audio subsystem is started:
// video belongs to Qt.
#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>

#include "media/audio_device.h"
#include "media/error.h"
#include "media/musicstream.h"
#include "media/wavecheck.h"

namespace media {

namespace {

constexpr int kEffectChannel = 0;

class SdlAudio final : public Audio {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  ~SdlAudio() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, effect] : effects_) Mix_FreeChunk(effect.chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
  }

  void playEffect(const std::string& name, const QByteArray& wave) override {
    if (!ensureOpen()) return;
    if (Mix_Chunk* chunk = chunkFor(name, wave)) Mix_PlayChannel(kEffectChannel, chunk, 0);
  }

  void openMusic(const std::string& path) override {
    const std::string file = std::filesystem::path(path).filename().string();
    if (!ensureOpen())
      throw Error("Не удалось открыть файл " + file + ": нет даже беззвучного устройства");
    const std::string failed = "Не удалось открыть файл " + file + ": ";
    SDL_RWops* rw = openMusicStream(path, failed);
    // From a stream, SDL_mixer picks the decoder by the content, not by the
    // ".wav" in the name. It closes the stream, also when it fails.
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    if (!music) throw Error(failed + Mix_GetError());
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
    }
    music_ = music;
  }

  void playMusic() override {
    if (music_) Mix_PlayMusic(music_, -1);
  }

 private:
  // The real device if there is one, else SDL's silent one: the game then
  // runs mute but still decodes, so a broken music file is still found.
  bool ensureOpen() {
    if (tried_) return open_;
    tried_ = true;
    open_ = openDevice();
    if (!open_) {
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      open_ = openDevice();
    }
    return open_;
  }

  static bool openDevice() {
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the game,
    // which never asks SDL for events, could then not be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }

  // The same few effects play over and over ("rotate" at every turn), so
  // each name keeps its decoded chunk while its bytes stay the same.
  Mix_Chunk* chunkFor(const std::string& name, const QByteArray& wave) {
    auto it = effects_.find(name);
    if (it != effects_.end() && it->second.wave == wave) return it->second.chunk;
    if (it != effects_.end()) {
      Mix_FreeChunk(it->second.chunk);  // halts it first if still playing
      effects_.erase(it);
    }
    // Anything else could make SDL set gigabytes aside for a few bytes.
    if (wave.size() > INT_MAX || !waveWhole(wave)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(wave.constData(), static_cast<int>(wave.size()));
    if (!rw) return nullptr;
    // Closed here: SDL_mixer 2.6 leaves it open when it knows no decoder for
    // the bytes, even when asked to close it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (chunk) effects_.emplace(name, Effect{wave, chunk});
    return chunk;
  }

  struct Effect {
    QByteArray wave;
    Mix_Chunk* chunk;
  };

  bool tried_ = false;
  bool open_ = false;
  std::map<std::string, Effect> effects_;
  Mix_Music* music_ = nullptr;
};

}  // namespace

Audio& deviceAudio() {
  static SdlAudio device;
  return device;
}

}  // namespace media
