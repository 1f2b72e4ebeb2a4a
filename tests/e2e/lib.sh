# Shared by the end-to-end tests: a real X server with a window manager, the
# built game copied into a scratch folder, and a player's hands and eyes.
# Usage: source lib.sh <game-folder>; then the helpers below.
set -euo pipefail

E2E_GAME_SRC=$(cd "$1" && pwd)
E2E_ROOT=$(mktemp -d /tmp/timpa-e2e.XXXXXX)
E2E_GAME="$E2E_ROOT/game"
E2E_SHOTS=${E2E_SHOTS:-$E2E_ROOT/shots}
mkdir -p "$E2E_GAME" "$E2E_SHOTS"
cp -a "$E2E_GAME_SRC"/. "$E2E_GAME"/
printf false > "$E2E_GAME/lbf.me"
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
E2E_PIDS=()
GAME_PID=""

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "# $*"; }

e2e_cleanup() {
  local pid
  for pid in ${GAME_PID:-} "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_ROOT"
}
trap e2e_cleanup EXIT

# A free display number, an X server on it and openbox as the window manager.
start_x() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$E2E_ROOT/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
  openbox --sm-disable >"$E2E_ROOT/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  # A patterned root, so cut-out parts of a window show what lies behind.
  xsetroot -solid '#3050a0' 2>/dev/null || true
}

# Starts the game in its folder; its output goes to game.log.
start_game() {
  (cd "$E2E_GAME" && exec ./timpa) >"$E2E_ROOT/game.log" 2>&1 &
  GAME_PID=$!
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Waits up to $2 seconds (default 10) for the game to end; fails otherwise.
wait_game_end() {
  local limit=${1:-10} i
  for i in $(seq $((limit * 20))); do game_running || { wait "$GAME_PID" 2>/dev/null || true; return 0; }; sleep 0.05; done
  fail "the game is still running after ${limit}s"
}

# The id of a visible window whose title is exactly $1, waiting up to $2 s.
wait_window() {
  local title=$1 limit=${2:-10} id
  for _ in $(seq $((limit * 20))); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window \"$title\" after ${limit}s"
}

window_geometry() { xdotool getwindowgeometry --shell "$1"; }

# Screenshot of the whole screen into $E2E_SHOTS/$1.png.
shot() { import -window root "$E2E_SHOTS/$1.png"; echo "$E2E_SHOTS/$1.png"; }

# The colour of pixel (x, y) of a screenshot, as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Clicks at (x, y) relative to window $1 with button $4 (default 1).
click_in() {
  local win=$1 x=$2 y=$3 button=${4:-1}
  eval "$(window_geometry "$win")"
  xdotool mousemove $((X + x)) $((Y + y)) click "$button"
}

key_in() { xdotool windowactivate --sync "$1" 2>/dev/null || true; xdotool key --window "$1" "$2"; }

flag() { cat "$E2E_GAME/lbf.me"; }
