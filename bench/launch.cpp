// Runs a program with the moment of its launch in TIMPA_BENCH_T0_NS, so it
// can time its own start-up from before the loader maps a single library.
// It links nothing beyond the C library, so its own start costs next to
// nothing of the measured CPU time (the CPU clock runs on across exec).
// Usage: timpa_bench_launch PROG [ARGS]
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/common.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: timpa_bench_launch PROG [ARGS]\n");
    return 2;
  }
  setenv("TIMPA_BENCH_T0_NS", std::to_string(bench::nowNs()).c_str(), 1);
  execvp(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
