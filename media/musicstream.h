#pragma once
// The music file, read from the file as it plays, never held whole.
#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "media/wavecheck.h"

namespace media {

class MusicFile {
 public:
  // How the file's samples become read()'s.
  enum class Coding { AsIs, Widened24, Narrowed64, ALaw, MuLaw };

  // Opens `path`: a regular file only (a device or a pipe never ends), and
  // a RIFF WAVE of plain samples (8 to 32 bits, float of 32 or 64) or of
  // A-law or µ-law only. Throws an Error starting with
  // `failed` when the file cannot be used.
  MusicFile(const std::string& path, const std::string& failed);
  ~MusicFile();
  MusicFile(const MusicFile&) = delete;
  MusicFile& operator=(const MusicFile&) = delete;

  // The samples as read() gives them.
  SDL_AudioFormat format() const { return format_; }
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Whole frames read() gives per frame of the file: 24-bit samples come
  // out as 32-bit ones, A-law and µ-law as 16-bit, 64-bit float as 32-bit.
  std::size_t frameBytes() const { return outFrame_; }

  // Fills `n` bytes (whole frames) with the sound from where the last call
  // stopped, from its start again past its end. What the file lost since
  // it was opened reads as silence, so the music never stalls.
  void read(unsigned char* out, std::size_t n);

 private:
  void readRaw(unsigned char* out, std::size_t n);

  int fd_ = -1;
  MusicImage image_;
  std::uint64_t length_ = 0;  // whole frames of the file's sound data
  std::uint64_t pos_ = 0;     // in the file's sound data
  SDL_AudioFormat format_ = 0;
  Coding coding_ = Coding::AsIs;
  int channels_ = 0;
  int rate_ = 0;
  std::size_t inFrame_ = 0, outFrame_ = 0;
};

}  // namespace media
