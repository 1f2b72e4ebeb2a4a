#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite: unit, scenario,
# end-to-end and install tests (those start their own Xvfb), a short run of
# every fuzzer, and the unit and scenario tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
scripts/deps.sh test
scripts/build.sh default
ctest --preset default -j"$jobs"

fuzz/run.sh 2000

# The sanitizer tree borrows the packs of the default build and leaves out
# what only checks the installed program; the wild games run one shard, and
# no binary runs whole again (the default tree checks the order).
cmake --preset asan -G Ninja >/dev/null
cmake --build --preset asan -j"$jobs" --target media_tests board_tests rules_tests scenario_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset asan -j"$jobs" -E '_NOT_BUILT|Wild\.GamesKeepTheirInvariants/([1-9]|1[0-9])$|\.whole_shuffled$|^e2e\.|^install\.'
