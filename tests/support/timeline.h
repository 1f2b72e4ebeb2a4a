#pragma once
// The start sequence on the game clock, put together from the game's own
// named waits: when each phase begins. A wait changed in the game moves
// these with it, so the tests that only need "once play has begun" go on
// working; the figures themselves are held by one test of the start
// sequence, which writes them out.
#include <cstdint>

#include "rules/figures.h"
#include "rules/timeline.h"
#include "ui/window.h"

namespace testing_support {

inline constexpr std::uint32_t kFadeMs = ui::kFadeSteps * ui::kFadeStepMs;
inline constexpr std::uint32_t kTurnMs = rules::kTurnSteps * rules::kTurnStepMs;
// The first back is laid here, the next ones a step apart.
inline constexpr std::uint32_t kBacksStart = kFadeMs + rules::kBeforeBacksMs;
// The opening sweep turns tile after tile, each followed by its pause.
inline constexpr std::uint32_t kOpeningStart =
    kBacksStart + rules::kTiles * rules::kBackStepMs + rules::kBeforeSweepMs;
inline constexpr std::uint32_t kOpeningTileMs = kTurnMs + rules::kOpeningGapMs;
inline constexpr std::uint32_t kHoldStart = kOpeningStart + rules::kTiles * kOpeningTileMs;
// The closing sweep's turns come back to back.
inline constexpr std::uint32_t kClosingStart = kHoldStart + rules::kHoldMs;
// The tiles take presses and the clock runs.
inline constexpr std::uint32_t kPlay = kClosingStart + rules::kTiles * kTurnMs;

}  // namespace testing_support
