#pragma once
// The game's figures: the tiles and the pairs on the board, and the clock's
// limit. The board, the result window, the rules window and the record of
// games all read them here.
namespace rules {

inline constexpr int kPairs = 18;
inline constexpr int kTiles = 2 * kPairs;

// The clock's limit: the game ends when it reaches this many minutes.
inline constexpr int kLimitMinutes = 60;

}  // namespace rules
