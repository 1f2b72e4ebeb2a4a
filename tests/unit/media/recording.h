#pragma once
// What SDL's disk driver wrote: 16-bit stereo at 44.1 kHz, in real time.
#include <QByteArray>
#include <string>

namespace fixtures {

inline constexpr long long kBytesPerSecond = 44100 * 2 * 2;
// Heard: the test tones peak at half scale, 16383.
inline constexpr int kLoud = 8000;

// A byte offset `seconds` after `from`, on a frame boundary.
long long after(long long from, double seconds);

class Recording {
 public:
  explicit Recording(std::string path) : path_(std::move(path)) {}
  long long size() const;
  // Waits for the device to have written `bytes` (a generous deadline, then
  // whatever is there) and gives the whole recording.
  QByteArray waitFor(long long bytes) const;

 private:
  std::string path_;
};

// The recording of this program's sound device: SDL's disk driver is chosen
// and given a file of its own on first call, which must come before the
// device opens; the file goes at the end of the run.
const Recording& diskDevice();

// The loudest sample in [from, to) of a recording.
int peak(const QByteArray& pcm, long long from, long long to);

}  // namespace fixtures
