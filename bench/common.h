#pragma once
// Clocks and process figures shared by the benchmark programs. Every time is
// CLOCK_MONOTONIC in nanoseconds, so stamps taken by different processes (the
// launcher, the game, the watcher) can be subtracted.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

inline std::int64_t nowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// CPU time of all threads of this process.
inline std::int64_t processCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The moment the launcher was about to exec this program (env
// TIMPA_BENCH_T0_NS, set by timpa_bench_launch), or -1.
inline std::int64_t launchNs() {
  const char* s = std::getenv("TIMPA_BENCH_T0_NS");
  return s && *s ? std::strtoll(s, nullptr, 10) : -1;
}

// A "VmHWM:"-style field of /proc/<pid>/status in kB, or -1.
inline long statusKb(const std::string& pid, const char* field) {
  std::FILE* f = std::fopen(("/proc/" + pid + "/status").c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      kb = std::strtol(line + n + 1, nullptr, 10);
      break;
    }
  std::fclose(f);
  return kb;
}

inline double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace bench
