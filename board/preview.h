#pragma once
// The scripted preview: every tile turned up in a fixed scattered order,
// then (after the start sequence's hold) down again row by row, serpentine.
#include <array>
#include <string>

namespace board {

inline constexpr std::array<int, 36> kOpeningOrder = {
    26, 34, 24, 4, 6, 12, 31, 7, 19, 30, 10, 15, 13, 9, 11, 2, 16, 1,
    20, 21, 18, 22, 23, 36, 25, 8, 27, 28, 14, 3, 5, 32, 33, 17, 35, 29};

inline constexpr std::array<int, 36> kClosingOrder = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  18, 17, 16, 15, 14, 13, 12, 11, 10,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 36, 35, 34, 33, 32, 31, 30, 29, 28};

void openingSweep();
void previewTurnUp(int n, const std::string& id);
void closingSweep();
void previewTurnDown(int n);

}  // namespace board
