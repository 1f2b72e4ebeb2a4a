#pragma once
// The level flag file lbf.me: one word, "false" for the first level and
// anything else for the second.
#include <cstddef>
#include <string>
#include <vector>

namespace media {

inline constexpr const char* kLevelFile = "lbf.me";

// Longest text read keeps; anything longer still reads as "any other text",
// so a huge or endless file neither hangs nor eats memory.
inline constexpr std::size_t kLevelReadBound = 64;
// Most bytes looked at; only a flood of skipped lone CRs gets that far.
inline constexpr std::size_t kLevelByteBound = 64 * 1024;

// One text read up to LF, CR LF, Ctrl-Z or end of file; a lone CR is skipped
// and NUL is an ordinary character. A text longer than kLevelReadBound comes
// back as its first kLevelReadBound + 1 characters: longer than any word the
// game writes, so it never passes for "false" or "true". At most
// kLevelByteBound bytes are read, so /dev/zero or a huge file return at
// once; a text still undecided there (a flood of lone CRs) gives what was
// kept plus a CR, again never a word.
// Throws media::Error when the file cannot be found or read.
std::string readLevel();

// Replaces the whole file with exactly `text` ("true" or "false"), no line
// break: a new file beside it (.lbf.me.new, made afresh, never opened when
// something else sits there), flushed, is renamed over it, so a reader only
// ever finds the old word or the new one, whatever stops the write. Where
// that would change what the player set up (a link, a file of several
// names, of another owner or that the player may not write) or cannot be
// done for any reason (the folder takes no new file, the disk is full), the
// file is written in place, in steps after which it always reads as the old
// word or the new one (inPlaceSteps). A missing file is created as lbf.me.
// Throws media::Error naming the file when it cannot be written.
void writeLevel(const std::string& text);

// One step of the write in place: `bytes` written at `offset`, or with no
// bytes, the file cut to `offset` bytes.
struct InPlaceStep {
  std::size_t offset = 0;
  std::string bytes;
};
// The steps that take a file of `size` bytes to exactly `text`, a word of
// the game's own. A kill between any two leaves a file that parseLevel
// reads as it read the old one, or as `text`.
std::vector<InPlaceStep> inPlaceSteps(std::size_t size, const std::string& text);

// The parsing rule alone, for the tests and the fuzzer.
std::string parseLevel(const char* data, std::size_t size);

}  // namespace media
