#pragma once
// Every wait of the start sequence and of a turn, named once, in the order
// the start sequence meets them. The preview's length is nothing but these.
#include "format/entries.h"

namespace rules {

// One step of a turn, up or back, and of a found pair's pulse.
inline constexpr unsigned kTurnStepMs = 10;
// A turn's steps: the tile's width div 8, so a face-down tile takes 9.
inline constexpr int kTurnSteps = format::tileSize(format::kStandard).width() / 8;

// The start sequence, after its fade-in: a pause, the backs laid a tile at
// a time, a still second, the opening sweep with a pause after each tile,
// the hold with every face up, then the closing sweep, its turns back to back.
inline constexpr unsigned kBeforeBacksMs = 100;
inline constexpr unsigned kBackStepMs = 10;
inline constexpr unsigned kBeforeSweepMs = 1000;
inline constexpr unsigned kOpeningGapMs = 100;
inline constexpr unsigned kHoldMs = 3000;

// In play: the first tile waits this long for its pair, and a found pair
// stays this long before the game goes on.
inline constexpr unsigned kPairWaitMs = 1000;
inline constexpr unsigned kFoundPauseMs = 400;

}  // namespace rules
