#pragma once
// Turning and matching. A press turns a face-down tile up; a second press
// within the first tile's one-second wait runs the whole second turn nested
// inside that wait. `openTurns` alone gates which presses are taken.
#include <string>

namespace board {

struct TurnState {
  int openTurns = 0;  // turns of the current attempt running or held open
  std::string firstId = "1", secondId = "0";
  int firstTile = 1, secondTile = 36;
  bool matched = false;
  int steps = 0;  // animation steps of a turn: the tile's width div 8
  int moves = 0;  // tiles turned by the player
  int pairs = 0;
};

inline TurnState turn;

// The press handler of tile n (Image1MouseDown … Image36MouseDown).
void onTilePressed(int n);
void turnTile(int n, const std::string& id);
void checkPair(const std::string& a, const std::string& b);
void pulsePair(int a, int b);

// One turn-up animation, shared with the preview: sets `steps`.
void turnUp(int n, const std::string& id);
// One step back towards face down.
void turnBackStep(int n);

}  // namespace board
