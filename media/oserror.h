#pragma once
// The cause of a failed system call in words a player can read, and the
// program-wide choice that a failed write is such a call, never a signal.
#include <string>

namespace media {

std::string osErrorText(int err);

// A write to a closed pipe (stderr read by nobody) or past the file-size
// limit returns EPIPE or EFBIG to its caller, which handles it, instead of
// ending the game with SIGPIPE or SIGXFSZ. Called once, first thing in main.
void ignoreWriteSignals();

}  // namespace media
