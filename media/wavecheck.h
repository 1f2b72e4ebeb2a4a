#pragma once
// SDL_mixer plays a WAVE file cut short as if it were whole, looping the
// stump; a music file that lost its tail is told about instead.
#include <QByteArray>
#include <string>

namespace media {

// Whether `path` is a RIFF WAVE whose sound data run past the end of the
// file. Anything that is not a RIFF WAVE gives false: the decoder judges it.
bool waveCutShort(const std::string& path);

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
struct MusicImage {
  QByteArray bytes;   // what SDL_mixer gets
  std::string fault;  // why it gets nothing, for the player; empty when fine
};
MusicImage musicImage(const QByteArray& file);

}  // namespace media
