#pragma once
// The few options the program takes. Without any it is the game, exactly
// as ever; the game's own restart passes none.
#include <optional>

namespace progress {

// Handles an option and returns the exit code: --help and --version print
// and give 0 (1 when the text could not be written), --progress runs the
// progress window, --rules the rules window (1 when there is no display to
// show it on), anything else prints a short usage to stderr and gives 2. Returns nothing when there is no
// option, and the game starts.
std::optional<int> handleCommandLine(int& argc, char** argv);

}  // namespace progress
