#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 into build-fuzz/ and runs each one
# for a fixed number of mutations over its corpus (default 2000). Exits
# non-zero when a fuzzer finds anything. Usage: fuzz/run.sh [runs]
set -euo pipefail
runs=${1:-2000}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${TIMPA_FUZZ_BUILD:-$src/build-fuzz}

CC=${CC:-clang-14} CXX=${CXX:-clang++-14} cmake -S "$src" -B "$build" -G Ninja \
  -DTIMPA_FUZZ=ON -DTIMPA_TESTS=OFF -DTIMPA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIMPA_FUZZ_RUNS="$runs" >/dev/null
# Only the fuzzers: the rest of the tree (art, packs, the game) is not needed.
cmake --build "$build" --target fuzz_all
# One at a time: the fuzzers are heavy, and a failure names its target.
ctest --test-dir "$build/fuzz" --output-on-failure
