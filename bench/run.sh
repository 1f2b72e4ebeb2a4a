#!/usr/bin/env bash
# Builds the game and the benchmarks, measures everything on a private X
# server, and prints each figure against its reference from the same run.
# Usage: bench/run.sh
#   TIMPA_BENCH_BUILD=<dir>    build folder (default: build-bench, tests off)
#   TIMPA_BENCH_RUNS=<n>       whole games of each kind (default 5)
#   TIMPA_BENCH_STARTS=<n>     start-ups of each kind (default 15)
#   TIMPA_BENCH_PRESSES=<n>    tile presses per in-process game (default 100)
#   TIMPA_BENCH_KEEP=1         keep the scratch folder with the raw results
# Timing figures are printed, never judged by an exit status: the command
# fails only when something could not be measured at all.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
RUNS=${TIMPA_BENCH_RUNS:-5}
STARTS=${TIMPA_BENCH_STARTS:-15}
PRESSES=${TIMPA_BENCH_PRESSES:-100}

bench_build timpa timpa_game_data timpa_bench_micro timpa_bench_bare timpa_bench_bare_sound \
  timpa_bench_driver timpa_bench_watch timpa_bench_launch
bench_scratch timpa-bench
bench_x 1280x800

RESULTS="$SCRATCH/results.txt"
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$SCRATCH/load.txt"

echo "# micro-benchmarks, $RUNS repetitions"
"$B/timpa_bench_micro" --benchmark_repetitions="$RUNS" --benchmark_out="$SCRATCH/micro.json" \
  --benchmark_out_format=json >"$SCRATCH/micro.txt" 2>&1

# One measure of each kind per round, so a burst of load elsewhere on the
# machine spreads over all of them instead of spoiling one.
measure() {
  local kind=$1
  shift
  "$@" >>"$RESULTS" 2>>"$SCRATCH/errors.log" || echo "BENCH {\"kind\":\"$kind\",\"failed\":1}" >>"$RESULTS"
}
in_game() { (cd "$GAME" && exec "$@"); }

# The libraries are read from disk once before anything is timed: a first
# start after other work evicted them measures the disk, not the program.
cat $(ldd "$GAME/timpa" "$B/timpa_bench_driver" "$B/timpa_bench_bare" "$B/timpa_bench_bare_sound" | awk '$3 ~ /^\//{print $3}' | sort -u) \
  "$GAME/timpa" "$B/timpa_bench_driver" "$B/timpa_bench_bare" >/dev/null
"$B/timpa_bench_launch" "$B/timpa_bench_bare" >/dev/null 2>&1 || true
in_game "$B/timpa_bench_launch" "$B/timpa_bench_driver" --startup >/dev/null 2>&1 || true

echo "# start-ups, $STARTS rounds"
for i in $(seq "$STARTS"); do
  measure bare-inproc "$B/timpa_bench_launch" "$B/timpa_bench_bare"
  measure bare-text-inproc "$B/timpa_bench_launch" "$B/timpa_bench_bare" --text
  measure bare-sound-inproc "$B/timpa_bench_launch" "$B/timpa_bench_bare_sound" --text
  measure game-inproc-startup in_game "$B/timpa_bench_launch" "$B/timpa_bench_driver" --startup
  measure bare-watch "$B/timpa_bench_watch" --bare "$B/timpa_bench_bare" --stay
  measure bare-sound-watch "$B/timpa_bench_watch" --bare "$B/timpa_bench_bare_sound" --text --stay
  measure game-watch-startup "$B/timpa_bench_watch" --game "$GAME" --startup
done
for i in $(seq "$RUNS"); do
  echo "# whole games: round $i of $RUNS"
  measure game-inproc in_game "$B/timpa_bench_launch" "$B/timpa_bench_driver" "$PRESSES"
  measure game-watch "$B/timpa_bench_watch" --game "$GAME"
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$SCRATCH/load.txt"
[ -s "$SCRATCH/errors.log" ] && { echo "# errors:"; sed 's/^/#   /' "$SCRATCH/errors.log"; }

python3 "$HERE/summarise.py" "$RESULTS" "$SCRATCH/micro.json"
