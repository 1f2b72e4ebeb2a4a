# Shared by the benchmark scripts: the build, a scratch copy of the game
# folder, and a private X server with a window manager.
# Usage: source lib.sh; bench_build <targets…>; bench_scratch <name>; bench_x <W>x<H>
#   TIMPA_BENCH_BUILD=<dir>    build folder (default: build-bench, tests off)
#   TIMPA_BENCH_KEEP=1         keep the scratch folder with the raw results

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=${TIMPA_BENCH_BUILD:-$ROOT/build-bench}
B="$BUILD/bench"

bench_build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    nice -n 10 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTIMPA_TESTS=OFF -DTIMPA_BENCH=ON >/dev/null
  fi
  nice -n 10 cmake --build "$BUILD" --target "$@" >/dev/null
}

# The game runs in a copy of its folder, at level one, with no sound device.
bench_scratch() {
  SCRATCH=$(mktemp -d "/tmp/$1.XXXXXX")
  PIDS=()
  trap bench_cleanup EXIT
  trap 'exit 129' HUP INT TERM
  GAME="$SCRATCH/game"
  mkdir -p "$GAME" "$SCRATCH/runtime"
  chmod 700 "$SCRATCH/runtime"
  cp -a "$BUILD/game/." "$GAME/"
  printf false >"$GAME/lbf.me"
  export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$SCRATCH/runtime"
  unset QT_QPA_PLATFORM XAUTHORITY
}

bench_cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${TIMPA_BENCH_KEEP:-}" ]; then echo "# raw results kept in $SCRATCH"; else rm -rf "$SCRATCH"; fi
}

# An X server of our own on a display it picks itself, with a screen of $1,
# and a window manager, as on a desktop.
bench_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -retro \
    3>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 400); do [ -s "$SCRATCH/display" ] && break; sleep 0.05; done
  [ -s "$SCRATCH/display" ] || { cat "$SCRATCH/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$SCRATCH/display")"
  openbox --sm-disable >"$SCRATCH/openbox.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 400); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
}
