#include "recording.h"

#include <QtEndian>
#include <chrono>
#include <filesystem>
#include <thread>

#include "fixtures.h"

namespace fixtures {

long long after(long long from, double seconds) {
  return from + static_cast<long long>(seconds * 44100) * 4;
}

long long Recording::size() const {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path_, ec);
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

int peak(const QByteArray& pcm, long long from, long long to) {
  int loudest = 0;
  for (long long i = from & ~1LL; i + 1 < to && i + 1 < pcm.size(); i += 2)
    loudest = std::max(loudest, std::abs(int{qFromLittleEndian<qint16>(pcm.constData() + i)}));
  return loudest;
}

}  // namespace fixtures
