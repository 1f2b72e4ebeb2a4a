/*
 * Mixes music and a single effect into the buffer the device asks to have filled. fill() lays down
 * silence, lets the music overwrite it, then adds the next stretch of the effect on top. Effects
 * are converted whole beforehand by soundFor(), while music in another format goes through an SDL
 * stream block by block as it plays.
 */
#include "media/mixer.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cstring>

#include "media/sdl_lib.h"

namespace media {

namespace {
// What the music is read by when it needs converting: a few device blocks.
constexpr std::size_t kMusicBlock = 4096;
}  // namespace

TwoVoices::~TwoVoices() {
  if (convert_) sdl_.FreeAudioStream(convert_);
}

void TwoVoices::playEffect(std::shared_ptr<const Sound> sound) {
  // Sound and position change together: fill() subtracts the position from the size, and an old
  // one past a shorter sound's end would wrap round.
  effect_ = std::move(sound);
  effectAt_ = 0;
}

bool TwoVoices::setMusic(std::unique_ptr<MusicFile> music) {
  SDL_AudioStream* convert = nullptr;
  if (music->format() != device_.format || music->channels() != device_.channels ||
      music->rate() != device_.freq) {
    // Made before anything old is let go, so a false return leaves the previous music and its
    // stream as they were.
    convert = sdl_.NewAudioStream(music->format(), static_cast<Uint8>(music->channels()), music->rate(),
                                  device_.format, device_.channels, device_.freq);
    if (!convert) return false;
  }
  if (convert_) sdl_.FreeAudioStream(convert_);
  convert_ = convert;
  music_ = std::move(music);
  musicPlays_ = false;
  return true;
}

void TwoVoices::fillMusic(unsigned char* out, int len) {
  if (!convert_) return music_->read(out, static_cast<std::size_t>(len));
  // Cut to whole frames, as read() expects: 12-byte frames give 4096 / 12 * 12 = 4092.
  const std::size_t block = kMusicBlock / music_->frameBytes() * music_->frameBytes();
  scratch_.resize(block);
  while (len > 0) {
    // Converted sound left from the last call goes out first; the file is read only when the
    // stream runs short. On an error the rest of `out` keeps the silence from fill().
    const int got = sdl_.AudioStreamGet(convert_, out, len);
    if (got < 0) return;
    out += got;
    len -= got;
    if (len == 0) return;
    music_->read(scratch_.data(), block);
    if (sdl_.AudioStreamPut(convert_, scratch_.data(), static_cast<int>(block)) < 0) return;
  }
}

void TwoVoices::fill(unsigned char* out, int len) {
  std::memset(out, device_.silence, static_cast<std::size_t>(len));
  if (musicPlays_) fillMusic(out, len);
  if (!effect_) return;
  const std::size_t n = std::min(effect_->samples.size() - effectAt_, static_cast<std::size_t>(len));
  sdl_.MixAudioFormat(out, effect_->samples.data() + effectAt_, device_.format, static_cast<Uint32>(n),
                      SDL_MIX_MAXVOLUME);
  effectAt_ += n;
  if (effectAt_ == effect_->samples.size()) effect_ = nullptr;
}

std::shared_ptr<const Sound> soundFor(const SdlLib& sdl, const SDL_AudioSpec& device, const QByteArray& wave) {
  if (wave.size() > INT_MAX) return nullptr;
  SDL_RWops* rw = sdl.RWFromConstMem(wave.constData(), static_cast<int>(wave.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` even when loading fails.
  if (!sdl.LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return nullptr;
  auto sound = std::make_shared<Sound>();
  if (spec.format == device.format && spec.channels == device.channels && spec.freq == device.freq) {
    sound->samples.assign(buffer, buffer + length);
    sdl.FreeWAV(buffer);
    return sound;
  }
  SDL_AudioCVT cvt;
  if (sdl.BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, device.format, device.channels,
                        device.freq) < 0) {
    sdl.FreeWAV(buffer);
    return nullptr;
  }
  const Uint32 frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  // A partial last frame is dropped: with 4-byte frames, 1003 bytes become 1000.
  cvt.len = static_cast<int>(length / frame * frame);
  if (cvt.len == 0) {
    // Less than one frame: a sound of silence, with nothing to convert.
    sdl.FreeWAV(buffer);
    return sound;
  }
  // ConvertAudio works in place, so the buffer needs room for the largest intermediate size;
  // len_cvt then gives the real one.
  sound->samples.assign(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult), 0);
  std::memcpy(sound->samples.data(), buffer, static_cast<std::size_t>(cvt.len));
  sdl.FreeWAV(buffer);
  cvt.buf = sound->samples.data();
  if (sdl.ConvertAudio(&cvt) < 0) return nullptr;
  sound->samples.resize(static_cast<std::size_t>(cvt.len_cvt));
  return sound;
}

}  // namespace media
