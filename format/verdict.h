#pragma once
// What the game makes of one entry, told by the very checks it makes when
// it reads that entry: the pack builder asks before it writes a pack, so a
// pack it calls built is one the game shows and plays.
#include <QByteArray>
#include <string>

#include "format/entries.h"

namespace format {

struct Verdict {
  std::string refused;  // the game stops with its error box, for this reason
  std::string unheard;  // a sound the game plays as silence, for this reason
  std::string unfit;    // a background not of its window's size: cut, or short of it
                        // (a dense one short of it is not shown: the plain one is)
};

// A JPEG is decoded whole as a tile of its set; a BMP as its window's
// background; a WAVE checked as an effect. A "WAVE" that is no RIFF WAVE
// at all is refused: the game names it on stderr and stays silent, but it
// is no sound of any kind.
Verdict judge(const Entry& entry, const QByteArray& bytes);

// The set an entry's name belongs to ("R001@2x" is of the 2x set).
Density densityOf(const Entry& entry);

}  // namespace format
