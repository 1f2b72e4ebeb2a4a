#pragma once
// The music file as a stream SDL_mixer reads while it plays.
#include <string>

struct SDL_RWops;

namespace media {

struct SdlLib;

// Opens `path` (a regular file only: a device or a pipe never ends; and a
// RIFF WAVE only, never another decoder's format) and returns the stream of
// its musicImage, read from the file on demand. The stream always holds
// exactly its size: what the file lost meanwhile reads as silence, so the
// decoder never meets an end it was not told of. Throws an Error starting
// with `failed` when the file cannot be used.
SDL_RWops* openMusicStream(const SdlLib& sdl, const std::string& path, const std::string& failed);

}  // namespace media
