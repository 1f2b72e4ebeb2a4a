#pragma once
// No reader of ours trusts the sizes in a WAVE file; these checks stand
// before it.
// The checks of a WAVE are the pack format's (format/wave.h); the music
// file's own walk is here.
#include <QByteArray>
#include <cstdint>
#include <string>

#include "format/wave.h"

class QIODevice;

namespace media {

using format::effectFits;
using format::formatFault;
using format::waveWhole;

// A music file as the game reads it. A reader that trusted every size and
// count in the file would read and write past its buffers on metadata
// chunks (LIST, smpl, id3, NAME), as SDL_mixer 2.6 did, so a RIFF WAVE is
// taken as its format and sound data alone, checked; AIFF and WAVE without
// "RIFF" are refused, and anything else comes back with no header.
//
// Music plays for as long as the game runs, so it is read from the file as
// it plays, never held whole: `head` is a rebuilt RIFF header, then come
// `length` bytes of the file from `from`, then zeros up to `total` bytes (a
// pad byte, or what the file lost after it was opened).
struct MusicImage {
  QByteArray head;        // a rebuilt RIFF header, or nothing
  std::uint64_t from = 0;
  std::uint64_t length = 0;
  std::uint64_t total = 0;
  std::string fault;      // why it gets nothing, for the player; empty when fine
};
MusicImage musicImage(QIODevice& file);

}  // namespace media
