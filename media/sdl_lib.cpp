#include "media/sdl_lib.h"

#include <dlfcn.h>

#include <mutex>

namespace media {

namespace {

// By soname, from the system's library path only: never from the game's
// folder or the working directory.
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

bool load(SdlLib& s) {
  // SDL2_mixer brings SDL2 in; dlsym finds SDL's functions through it.
  void* lib = dlopen(kMixer, RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  return bind(lib, "SDL_SetHint", s.SetHint) && bind(lib, "SDL_SetHintWithPriority", s.SetHintWithPriority) &&
         bind(lib, "SDL_InitSubSystem", s.InitSubSystem) && bind(lib, "SDL_QuitSubSystem", s.QuitSubSystem) &&
         bind(lib, "SDL_Quit", s.Quit) && bind(lib, "SDL_GetError", s.GetError) &&
         bind(lib, "SDL_SetError", s.SetError) && bind(lib, "SDL_AllocRW", s.AllocRW) &&
         bind(lib, "SDL_FreeRW", s.FreeRW) && bind(lib, "SDL_RWFromConstMem", s.RWFromConstMem) &&
         bind(lib, "SDL_RWclose", s.RWclose) && bind(lib, "SDL_TLSCleanup", s.TLSCleanup) &&
         bind(lib, "Mix_OpenAudio", s.OpenAudio) && bind(lib, "Mix_CloseAudio", s.CloseAudio) &&
         bind(lib, "Mix_Quit", s.MixQuit) && bind(lib, "Mix_LoadWAV_RW", s.LoadWAV_RW) &&
         bind(lib, "Mix_FreeChunk", s.FreeChunk) && bind(lib, "Mix_PlayChannelTimed", s.PlayChannelTimed) &&
         bind(lib, "Mix_HaltChannel", s.HaltChannel) && bind(lib, "Mix_LoadMUS_RW", s.LoadMUS_RW) &&
         bind(lib, "Mix_FreeMusic", s.FreeMusic) && bind(lib, "Mix_PlayMusic", s.PlayMusic) &&
         bind(lib, "Mix_HaltMusic", s.HaltMusic);
}

}  // namespace

const SdlLib* sdl() {
  static SdlLib lib{};
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] { loaded = load(lib); });
  return loaded ? &lib : nullptr;
}

}  // namespace media
