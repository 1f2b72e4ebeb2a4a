#!/usr/bin/env bash
# The game on a screen of twice the pixels beside the game at 1, in one run:
# start-up to the first frame, the start sequence (fade-in to play, the
# preview's sweeps with it), press to frame, and peak memory of a whole game,
# each at QT_SCALE_FACTOR 1 and 2 on one 2560 x 1600 X server, rounds taken
# in turn so a burst of load elsewhere spreads over both.
# Usage: bench/density.sh
#   TIMPA_BENCH_BUILD, TIMPA_BENCH_KEEP as for run.sh (lib.sh)
#   TIMPA_BENCH_RUNS=<n>       whole games at each factor (default 5)
#   TIMPA_BENCH_STARTS=<n>     start-ups at each factor (default 15)
#   TIMPA_BENCH_PRESSES=<n>    tile presses per game (default 40)
# Figures are printed, never judged by an exit status.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
RUNS=${TIMPA_BENCH_RUNS:-5}
STARTS=${TIMPA_BENCH_STARTS:-15}
PRESSES=${TIMPA_BENCH_PRESSES:-40}

bench_build timpa timpa_game_data timpa_bench_driver timpa_bench_launch
bench_scratch timpa-density
unset QT_SCALE_FACTOR
bench_x 2560x1600

RESULTS="$SCRATCH/results.txt"
# Each line of the driver's is tagged with the factor it ran at.
at() {
  local factor=$1
  shift
  (cd "$GAME" && QT_SCALE_FACTOR=$factor exec "$@") 2>>"$SCRATCH/errors.log" |
    sed -n "s/^BENCH {/BENCH {\"factor\":$factor,/p" >>"$RESULTS" || true
}

echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for f in 1 2; do at "$f" "$B/timpa_bench_launch" "$B/timpa_bench_driver" --startup; done  # warm the disk cache
echo "# start-ups, $STARTS rounds"
for _ in $(seq "$STARTS"); do
  for f in 1 2; do at "$f" "$B/timpa_bench_launch" "$B/timpa_bench_driver" --startup; done
done
for i in $(seq "$RUNS"); do
  echo "# whole games: round $i of $RUNS"
  for f in 1 2; do at "$f" "$B/timpa_bench_launch" "$B/timpa_bench_driver" "$PRESSES"; done
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -s "$SCRATCH/errors.log" ] && { echo "# errors:"; sed 's/^/#   /' "$SCRATCH/errors.log" | sort | uniq -c | head -20; }

python3 - "$RESULTS" <<'PY'
import json, statistics, sys

rows = [json.loads(l[len("BENCH "):]) for l in open(sys.argv[1]) if l.startswith("BENCH ")]

def values(kind, factor, key):
    return [r[key] for r in rows if r["kind"] == kind and r["factor"] == factor and r.get(key, -1) >= 0]

def median(v):
    return statistics.median(v) if v else float("nan")

figures = [
    ("start-up to the first frame, in process", "game-inproc-startup", "startup_ms", "ms", 1.1),
    ("start sequence, fade-in to play", "game-inproc", "wall_state_ms", "ms", None),
    ("press -> first repaint of the turn, p95", "game-inproc", "press_p95_ms", "ms", None),
    ("peak memory of a whole game (VmHWM)", "game-inproc", "hwm_kb", "MB", 1.3),
]
print("| figure | at 1 | at 2 | ratio | target |")
print("|---|---|---|---|---|")
for name, kind, key, unit, target in figures:
    one, two = values(kind, 1, key), values(kind, 2, key)
    scale = 1 / 1024 if unit == "MB" else 1
    m1, m2 = median(one) * scale, median(two) * scale
    span = lambda v: "%.1f–%.1f" % (min(v) * scale, max(v) * scale) if v else "-"
    goal = ("≤ %.1f ×" % target) if target else "unchanged"
    print("| %s | %.1f %s (%s, n=%d) | %.1f %s (%s, n=%d) | %.2f × | %s |" %
          (name, m1, unit, span(one), len(one), m2, unit, span(two), len(two), m2 / m1, goal))
PY
