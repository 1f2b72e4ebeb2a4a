#pragma once
// The cause of a failed system call in words a player can read.
#include <string>

namespace media {

std::string osErrorText(int err);

}  // namespace media
