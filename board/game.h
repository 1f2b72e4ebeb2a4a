#pragma once
// What the board keeps for the whole run: the level read at start, the
// pack it chose, and whether Esc may end the game.
#include <QByteArray>
#include <functional>
#include <string>

#include "format/entries.h"
#include "media/pack.h"

namespace board {

struct BoardState {
  std::string level;
  media::PackHandle pack;
  bool packBroken = false;  // the level's pack is there but unreadable
  bool startFailed = false;  // a file was missing or damaged: the run fails
  bool ready = false;       // the start sequence has finished; Esc works only then
  bool previewOver = false; // the tiles are enabled; F1 opens the rules from then on
  int escHandled = 0;       // Esc has already been handled
  format::Density pictureSet;  // the set of pictures drawn: by the screen's density
  QByteArray turnSound;     // read once for the whole run
};

inline BoardState state;

// Shows the result window modally and returns when it closes. Set by the
// program entry, since the result window itself reads the board's counters.
inline std::function<void()> showResult = [] {};

// The 18th pair or the 60-minute limit: stops the clock and shows the
// result window, unless a link has already ended the run (the limit can
// open it while the 18th pair is still turning up or pulsing): "Выход"
// closes the board, the second link asks the application to terminate.
void gameOver();

// The pack opened for this run; throws when there is none.
const media::Pack& pack();

}  // namespace board
