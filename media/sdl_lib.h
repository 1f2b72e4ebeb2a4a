#pragma once
// SDL2 and SDL2_mixer, opened at run time instead of by the loader: with the
// forty-odd libraries they bring in (FluidSynth, PulseAudio, JACK …) they
// would otherwise cost every start before the board could show.
#include <SDL.h>
#include <SDL_mixer.h>

namespace media {

struct SdlLib {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_SetError) SetError;
  decltype(&SDL_AllocRW) AllocRW;
  decltype(&SDL_FreeRW) FreeRW;
  decltype(&SDL_RWFromConstMem) RWFromConstMem;
  decltype(&SDL_RWclose) RWclose;
  decltype(&SDL_TLSCleanup) TLSCleanup;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_Quit) MixQuit;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_HaltMusic) HaltMusic;
};

// The functions, or nullptr when the libraries are not there (the game then
// runs mute). Opened on the first call, from any thread, once.
const SdlLib* sdl();

}  // namespace media
