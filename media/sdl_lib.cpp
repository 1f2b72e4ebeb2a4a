/*
 * Loads SDL2 with dlopen and fills one static table of function pointers by name. The table is
 * handed out only if each lookup succeeded, so a caller holding it can call through a field
 * without testing it.
 */
#include "media/sdl_lib.h"

#include <dlfcn.h>

#include <mutex>

namespace media {

namespace {

// By soname, from the system's library path only: never from the game's
// folder or the working directory.
constexpr const char* kSdl = "libSDL2-2.0.so.0";

template <typename F>
bool bind(void* lib, const char* name, F& f) {
  // F comes from the field, which the header declares with decltype, so the pointer has SDL.h's
  // own signature; only the name string goes unchecked by the compiler.
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

bool load(SdlLib& s) {
  void* lib = dlopen(kSdl, RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  // The chain stops at the first missing name and leaves later fields null. A field added to
  // SdlLib needs its bind here, or it stays null while load still succeeds.
  return bind(lib, "SDL_SetHint", s.SetHint) && bind(lib, "SDL_SetHintWithPriority", s.SetHintWithPriority) &&
         bind(lib, "SDL_InitSubSystem", s.InitSubSystem) && bind(lib, "SDL_QuitSubSystem", s.QuitSubSystem) &&
         bind(lib, "SDL_Quit", s.Quit) && bind(lib, "SDL_GetError", s.GetError) &&
         bind(lib, "SDL_RWFromConstMem", s.RWFromConstMem) && bind(lib, "SDL_TLSCleanup", s.TLSCleanup) &&
         bind(lib, "SDL_OpenAudioDevice", s.OpenAudioDevice) &&
         bind(lib, "SDL_CloseAudioDevice", s.CloseAudioDevice) &&
         bind(lib, "SDL_PauseAudioDevice", s.PauseAudioDevice) &&
         bind(lib, "SDL_LockAudioDevice", s.LockAudioDevice) &&
         bind(lib, "SDL_UnlockAudioDevice", s.UnlockAudioDevice) && bind(lib, "SDL_LoadWAV_RW", s.LoadWAV_RW) &&
         bind(lib, "SDL_FreeWAV", s.FreeWAV) && bind(lib, "SDL_BuildAudioCVT", s.BuildAudioCVT) &&
         bind(lib, "SDL_ConvertAudio", s.ConvertAudio) && bind(lib, "SDL_MixAudioFormat", s.MixAudioFormat) &&
         bind(lib, "SDL_NewAudioStream", s.NewAudioStream) && bind(lib, "SDL_AudioStreamPut", s.AudioStreamPut) &&
         bind(lib, "SDL_AudioStreamGet", s.AudioStreamGet) && bind(lib, "SDL_FreeAudioStream", s.FreeAudioStream);
}

}  // namespace

const SdlLib* sdl() {
  static SdlLib lib{};
  static bool loaded = false;
  static std::once_flag once;
  // Threads arriving during the load wait for it, and a failure is remembered rather than tried
  // again.
  std::call_once(once, [] { loaded = load(lib); });
  return loaded ? &lib : nullptr;
}

}  // namespace media
