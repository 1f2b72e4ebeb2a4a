#pragma once
// The play clock: whole seconds of play, shown in the clock line, with the
// 60-minute limit that ends the game.
namespace board {

struct PlayTime {
  int elapsed = 0;  // whole seconds of play
  int secs = 0;     // elapsed mod 60
  int minutes = 0;  // elapsed div 60
};

inline PlayTime played;

// The clock's limit: the game ends when it reaches this many minutes.
inline constexpr int kLimitMinutes = 60;

// One tick of clockTimer.
void tickClock();

}  // namespace board
