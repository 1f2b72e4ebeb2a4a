#pragma once
// The game's two voices, mixed as the device asks for them: the music, and
// one effect on top of it that a new effect cuts off. The sum is clipped as
// SDL mixes, so an effect over the music sounds as SDL_mixer made it.
// fill() runs on the device's thread; everything else is called with the
// device locked.
#include <SDL_audio.h>

#include <memory>
#include <vector>

#include "media/musicstream.h"

namespace media {

struct SdlLib;

// An effect in the device's format.
struct Sound {
  std::vector<unsigned char> samples;
};

class TwoVoices {
 public:
  TwoVoices(const SdlLib& sdl, const SDL_AudioSpec& device) : sdl_(sdl), device_(device) {}
  ~TwoVoices();
  // The format the device took, before it first asks for sound.
  void setDevice(const SDL_AudioSpec& device) { device_ = device; }
  TwoVoices(const TwoVoices&) = delete;
  TwoVoices& operator=(const TwoVoices&) = delete;

  void playEffect(std::shared_ptr<const Sound> sound);
  // Takes the music, halting what played before; false when SDL cannot
  // convert it for the device.
  bool setMusic(std::unique_ptr<MusicFile> music);
  void playMusic() { musicPlays_ = music_ != nullptr; }
  bool playing() const { return effect_ || musicPlays_; }

  void fill(unsigned char* out, int len);

 private:
  void fillMusic(unsigned char* out, int len);

  const SdlLib& sdl_;
  SDL_AudioSpec device_;
  std::shared_ptr<const Sound> effect_;
  std::size_t effectAt_ = 0;
  std::unique_ptr<MusicFile> music_;
  SDL_AudioStream* convert_ = nullptr;  // when the music is not in the device's format
  std::vector<unsigned char> scratch_;
  bool musicPlays_ = false;
};

// The WAVE's samples converted for `device` as SDL converts them, or
// nullptr when SDL cannot read or convert them.
std::shared_ptr<const Sound> soundFor(const SdlLib& sdl, const SDL_AudioSpec& device, const QByteArray& wave);

}  // namespace media
