#pragma once
// Turning and matching. A press turns a face-down tile up; a second press
// within the first tile's one-second wait runs the whole second turn nested
// inside that wait. `openstate` alone gates which presses are taken.
#include <string>

namespace board {

struct TurnState {
  int openstate = 0;  // turns of the current attempt running or held open
  std::string firstid = "1", secondid = "0";
  int firsttile = 1, secondtile = 36;
  bool matched = false;
  int steps = 0;  // animation steps of a turn: the tile's width div 8
  int moves = 0;  // tiles turned by the player
  int pairs = 0;
};

inline TurnState turn;

// The press handler of tile n (Image1MouseDown … Image36MouseDown).
void ImageMouseDown(int n);
void rotate(int n, const std::string& id);
void strik(const std::string& a, const std::string& b);
void efekt(int a, int b);

// One turn-up animation, shared with the preview: sets `steps`.
void turnUp(int n, const std::string& id);
// One step back towards face down.
void turnBackStep(int n);

}  // namespace board
