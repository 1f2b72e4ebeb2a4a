#pragma once
// The level flag file lbf.me: one word, "false" for the first level and
// anything else for the second.
#include <string>

namespace media {

inline constexpr const char* kLevelFile = "lbf.me";

// Longest text read keeps; anything longer still reads as "any other text",
// so a huge or endless file neither hangs nor eats memory.
inline constexpr std::size_t kLevelReadBound = 64;

// One text read up to LF, CR LF, Ctrl-Z or end of file; a lone CR is skipped.
// Throws media::Error when the file cannot be found or read.
std::string readLevel();

// Replaces the whole file with exactly `text` ("true" or "false"), no line
// break. Throws media::Error when it cannot be written.
void writeLevel(const std::string& text);

// The parsing rule alone, for the tests and the fuzzer.
std::string parseLevel(const char* data, std::size_t size);

}  // namespace media
