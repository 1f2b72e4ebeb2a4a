#pragma once
// SDL_mixer trusts the sizes in a WAVE file; these checks stand before it.
#include <QByteArray>
#include <cstdint>
#include <string>

class QIODevice;

namespace media {

// What a sound card plays: a rate outside these, more than 8 channels or
// a sample size of no bits makes a sound nobody can hear, at any cost.
inline constexpr std::uint32_t kMinRate = 4000;
inline constexpr std::uint32_t kMaxRate = 192000;
// An effect is short: decoded for the device it may take this much.
inline constexpr std::uint64_t kMaxEffectBytes = 16ULL * 1024 * 1024;

// Why a sound of this format chunk (`length` bytes, 16 at least to be one)
// is not played, for the player; empty when it may be.
std::string formatFault(const char* format, std::uint64_t length);

// Whether an effect may go to SDL from memory: whole (below), of a format
// formatFault lets through, and no larger than kMaxEffectBytes decoded.
bool effectFits(const QByteArray& wave);

// Whether `wave` is a RIFF WAVE whose chunks, up to and with the sound data,
// all end within it. SDL sets memory aside for the size a chunk claims
// before reading it, so only such a WAVE is handed to it from memory.
bool waveWhole(const QByteArray& wave);

// A music file as SDL_mixer 2.6 may be given it. Its WAVE and AIFF reader
// trusts every size and count in the file: metadata chunks (LIST, smpl,
// id3, NAME) make it read and write past its buffers, and 256 channels
// (kept in a byte) divide by zero. So a RIFF WAVE goes over as its format
// and sound data alone, checked; AIFF and WAVE without "RIFF" are refused;
// anything else goes as it is, to the other decoders.
//
// Music plays for as long as the game runs, so it is read from the file as
// it plays, never held whole: SDL_mixer gets `head`, then `length` bytes of
// the file from `from`, then zeros up to `total` bytes (a pad byte, or what
// the file lost after it was opened).
struct MusicImage {
  QByteArray head;        // a rebuilt RIFF header, or nothing
  std::uint64_t from = 0;
  std::uint64_t length = 0;
  std::uint64_t total = 0;
  std::string fault;      // why it gets nothing, for the player; empty when fine
};
MusicImage musicImage(QIODevice& file);

}  // namespace media
