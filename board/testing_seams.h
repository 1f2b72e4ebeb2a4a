#pragma once
// The seams kept for the tests, all in one place: the game itself never
// calls them. A test program plays many games in one process, each of which
// must begin as a fresh run of the program would, and some deal the tiles
// they choose; the game runs once per process and deals by chance.
#include <cstdint>

namespace ui {
// Forgets an end of the program and a restart asked for (ui/window.cpp
// keeps them, and defines this beside them).
void forgetTerminate();
}  // namespace ui

namespace board {
// Puts every piece of the board's state back to its start value, and the
// run's end and restart with it, for a new game in the same process.
void resetState();
// Fixes the shuffle's generator; otherwise it is seeded once per run.
void seedShuffle(std::uint64_t seed);
}  // namespace board
