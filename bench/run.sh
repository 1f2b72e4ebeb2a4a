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

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${TIMPA_BENCH_BUILD:-$ROOT/build-bench}
RUNS=${TIMPA_BENCH_RUNS:-5}
STARTS=${TIMPA_BENCH_STARTS:-15}
PRESSES=${TIMPA_BENCH_PRESSES:-100}

if [ ! -f "$BUILD/build.ninja" ]; then
  nice -n 10 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTIMPA_TESTS=OFF -DTIMPA_BENCH=ON >/dev/null
fi
nice -n 10 cmake --build "$BUILD" --target timpa timpa_game_data timpa_bench_micro \
  timpa_bench_bare timpa_bench_bare_sound timpa_bench_driver timpa_bench_watch timpa_bench_launch >/dev/null
B="$BUILD/bench"

SCRATCH=$(mktemp -d /tmp/timpa-bench.XXXXXX)
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${TIMPA_BENCH_KEEP:-}" ]; then echo "# raw results kept in $SCRATCH"; else rm -rf "$SCRATCH"; fi
}
trap cleanup EXIT
trap 'exit 129' HUP INT TERM

# The game runs in a copy of its folder, at level one, with no sound device.
GAME="$SCRATCH/game"
mkdir -p "$GAME" "$SCRATCH/runtime"
chmod 700 "$SCRATCH/runtime"
cp -a "$BUILD/game/." "$GAME/"
printf false >"$GAME/lbf.me"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$SCRATCH/runtime"
unset QT_QPA_PLATFORM XAUTHORITY

# An X server of our own on a display it picks itself, and a window manager,
# as on a desktop.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -retro \
  3>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 400); do [ -s "$SCRATCH/display" ] && break; sleep 0.05; done
[ -s "$SCRATCH/display" ] || { cat "$SCRATCH/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$SCRATCH/display")"
openbox --sm-disable >"$SCRATCH/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 400); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done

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
