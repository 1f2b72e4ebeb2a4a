// The game's sounds through one of three sound libraries, side by side:
// built as timpa_bench_sound_mixer it plays them with SDL2_mixer (the game's
// sound until the mix of its own), as timpa_bench_sound_queue with SDL2's
// own audio (one queue for the effects, a second device for the music), as
// timpa_bench_sound_own through the game's media::audio(). The same script
// each time: the device opened, the music started, 24 effects 0.25 s apart
// (a new one cuts the last off), then the music alone.
// Usage: timpa_bench_sound_<kind> GAME_DIR [SECONDS_OF_MUSIC_ALONE]
// Prints a "BENCH {json}" line: the time to open the device (and from the
// launch, under timpa_bench_launch, the loader's share included; and the
// CPU time to then, which the loader's share is in either way), CPU of the
// effects part and of the music alone, peak memory. Under SDL's disk driver
// the recording is what a player would hear.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/common.h"
#include "media/pack.h"

#if defined(TIMPA_SOUND_MIXER)
#include <SDL.h>
#include <SDL_mixer.h>
constexpr const char* kKind = "sound-mixer";
#elif defined(TIMPA_SOUND_QUEUE)
#include <SDL.h>
constexpr const char* kKind = "sound-queue";
#else
#include "media/audio.h"
constexpr const char* kKind = "sound-own";
#endif

namespace {

using namespace std::chrono_literals;

#if defined(TIMPA_SOUND_MIXER)
struct Player {
  std::vector<Mix_Chunk*> chunks;
  bool open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  void music(const std::string& path) {
    Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (m) Mix_PlayMusic(m, -1);
  }
  void effect(const QByteArray& wave) {
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.constData(), int(wave.size())), 1);
    if (c) {
      Mix_PlayChannelTimed(0, c, 0, -1);
      chunks.push_back(c);
    }
  }
};
#elif defined(TIMPA_SOUND_QUEUE)
// SDL2 alone mixes nothing: each voice is a device of its own, summed by
// the sound server, and the program keeps the music's queue filled.
struct Player {
  SDL_AudioDeviceID effects = 0, tune = 0;
  SDL_AudioSpec spec{};
  Uint8* musicData = nullptr;
  Uint32 musicLength = 0, musicAt = 0;
  std::thread feeder;
  bool stop = false;
  ~Player() {
    stop = true;
    if (feeder.joinable()) feeder.join();
  }
  bool open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    effects = SDL_OpenAudioDevice(nullptr, 0, &want, &spec, 0);
    tune = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    SDL_PauseAudioDevice(effects, 0);
    SDL_PauseAudioDevice(tune, 0);
    return effects != 0 && tune != 0;
  }
  // SDL2 reads a WAVE whole: the music is held, not streamed.
  void music(const std::string& path) {
    SDL_AudioSpec s{};
    if (!SDL_LoadWAV(path.c_str(), &s, &musicData, &musicLength)) return;
    feeder = std::thread([this] {
      while (!stop) {
        while (SDL_GetQueuedAudioSize(tune) < 44100 * 4 / 4) {
          const Uint32 n = std::min<Uint32>(16384, musicLength - musicAt);
          SDL_QueueAudio(tune, musicData + musicAt, n);
          musicAt = (musicAt + n) % musicLength;
        }
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  void effect(const QByteArray& wave) {
    SDL_AudioSpec s{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.constData(), int(wave.size())), 1, &s, &buf, &len)) return;
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, s.format, s.channels, s.freq, spec.format, spec.channels, spec.freq);
    std::vector<Uint8> out(std::size_t(len) * std::size_t(cvt.len_mult));
    std::copy(buf, buf + len, out.begin());
    SDL_FreeWAV(buf);
    cvt.len = int(len);
    cvt.buf = out.data();
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    SDL_ClearQueuedAudio(effects);
    SDL_QueueAudio(effects, out.data(), Uint32(cvt.needed ? cvt.len_cvt : int(len)));
  }
};
#else
struct Player {
  bool open() {
    media::prepareAudio();
    media::audio().playEffect("open", QByteArray());  // waits for the device
    return true;
  }
  void music(const std::string& path) {
    media::audio().openMusic(path);
    media::audio().playMusic();
  }
  void effect(const QByteArray& wave) { media::audio().playEffect("effect", wave); }
};
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME_DIR [SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const double alone = argc > 2 ? std::stod(argv[2]) : 5.0;
  const media::PackHandle pack = media::openPackFile(dir + "/blq.dll");
  if (!pack) return 1;
  const QByteArray effects[] = {media::readEffect(*pack, "rotate"), media::readEffect(*pack, "strik"),
                                media::readEffect(*pack, "kare")};
  Player player;
  const std::int64_t launched = bench::launchNs();
  const std::int64_t t0 = bench::nowNs(), c0 = bench::processCpuNs();
  if (!player.open()) return 1;
  const std::int64_t opened = bench::nowNs(), cpuOpened = bench::processCpuNs();
  player.music(dir + "/fon.wav");
  for (int i = 0; i < 24; ++i) {
    player.effect(effects[i % 8 == 7 ? 1 : 0]);
    std::this_thread::sleep_for(250ms);
  }
  player.effect(effects[2]);
  const std::int64_t c1 = bench::processCpuNs(), t1 = bench::nowNs();
  std::this_thread::sleep_for(std::chrono::duration<double>(alone));
  const std::int64_t c2 = bench::processCpuNs(), t2 = bench::nowNs();
  std::printf(
      "BENCH {\"kind\":\"%s\",\"open_ms\":%.3f,\"launch_to_open_ms\":%.3f,\"cpu_to_open_ms\":%.3f,"
      "\"effects_cpu_pct\":%.3f,\"alone_cpu_pct\":%.3f,\"hwm_kb\":%ld,\"rss_kb\":%ld}\n",
      kKind, bench::ms(opened - t0), launched < 0 ? -1.0 : bench::ms(opened - launched), bench::ms(cpuOpened),
      100.0 * double(c1 - c0) / double(t1 - t0), 100.0 * double(c2 - c1) / double(t2 - t1),
      bench::statusKb("self", "VmHWM"), bench::statusKb("self", "VmRSS"));
  std::fflush(stdout);
  std::_Exit(0);  // the recording ends here for every kind alike
}
