/*
 * Reads back the raw sound that SDL's disk driver writes to a file instead of playing it.
 * diskDevice() names that file through the environment and hands out one shared Recording, whose
 * waitFor() polls the file's size as it grows. after() and peak() then work on the bytes, one
 * turning seconds into an offset, the other a span into a loudness.
 */
#include "recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtEndian>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "fixtures.h"

namespace fixtures {

long long after(long long from, double seconds) {
  // Cut to whole frames before the times 4, so 0.00001 s, 0.441 of a frame, adds nothing.
  return from + static_cast<long long>(seconds * 44100) * 4;
}

long long Recording::size() const {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path_, ec);
  // A file not yet created counts as empty, which keeps waitFor() polling.
  return ec ? 0 : static_cast<long long>(n);
}

QByteArray Recording::waitFor(long long bytes) const {
  // The device writes as it plays, so waiting is the test's only way to
  // hear it; the deadline is far beyond need and nothing is timed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (size() < bytes && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return readFile(path_);
}

const Recording& diskDevice() {
  static const std::string path = [] {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("timpa-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    struct RemoveOutput : ::testing::Environment {
      std::filesystem::path file;
      explicit RemoveOutput(std::filesystem::path f) : file(std::move(f)) {}
      void TearDown() override { std::filesystem::remove(file); }
    };
    ::testing::AddGlobalTestEnvironment(new RemoveOutput(out));
    return out.string();
  }();
  static const Recording device(path);
  return device;
}

int peak(const QByteArray& pcm, long long from, long long to) {
  int loudest = 0;
  // From 3 to 7 reads the samples at 2 and 4; the half sample at 6 is left out.
  for (long long i = from & ~1LL; i + 1 < to && i + 1 < pcm.size(); i += 2)
    loudest = std::max(loudest, std::abs(int{qFromLittleEndian<qint16>(pcm.constData() + i)}));
  return loudest;
}

}  // namespace fixtures
