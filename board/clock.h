#pragma once
// The play clock: whole seconds of play, shown in the clock line, until the
// limit (rules/figures.h) ends the game.
namespace board {

struct PlayTime {
  int elapsed = 0;  // whole seconds of play
  int secs = 0;     // elapsed mod 60
  int minutes = 0;  // elapsed div 60
};

inline PlayTime played;

// One tick of clockTimer.
void tickClock();

}  // namespace board
