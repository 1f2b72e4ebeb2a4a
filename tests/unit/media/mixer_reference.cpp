/*
 * Decodes wave bytes through SDL2_mixer and returns plain samples that a mix can be compared with.
 * The disk-audio path is process-wide state, so it is swapped before the device opens and put back
 * only after the subsystem has quit.
 */
#include "mixer_reference.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <QtEndian>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fixtures {

namespace fs = std::filesystem;

Samples samplesOf(const char* bytes, long long n) {
  Samples s(static_cast<std::size_t>(n / 2));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = qFromLittleEndian<qint16>(bytes + 2 * i);
  return s;
}

std::vector<Samples> mixerDecoded(const std::vector<QByteArray>& waves) {
  const fs::path scrap = fs::temp_directory_path() / ("timpa-mixer-" + std::to_string(::getpid()) + ".raw");
  // Copied into a string because the setenv below may invalidate the pointer getenv returns.
  const std::string ours = std::getenv("SDL_DISKAUDIOFILE");
  setenv("SDL_DISKAUDIOFILE", scrap.c_str(), 1);
  std::vector<Samples> decoded;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    for (const QByteArray& wave : waves) {
      Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.constData(), static_cast<int>(wave.size())), 1);
      // A failed load still adds an entry, keeping results aligned with `waves`.
      decoded.push_back(chunk ? samplesOf(reinterpret_cast<const char*>(chunk->abuf), chunk->alen) : Samples());
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_DISKAUDIOFILE", ours.c_str(), 1);
  fs::remove(scrap);
  return decoded;
}

}  // namespace fixtures
