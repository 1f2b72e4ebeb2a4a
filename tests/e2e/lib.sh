# Shared by the end-to-end tests: a real X server with a window manager, the
# built game copied into a scratch folder, and a player's hands and eyes.
# Usage: source lib.sh <game-folder>; then the helpers below.
# E2E_SHOTS=<dir> keeps the screenshots there (named after the test);
# E2E_KEEP=1 keeps the whole scratch folder.
set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export E2E_TEST=$(basename "$0" .sh)
E2E_GAME_SRC=$(cd "$1" && pwd)
for f in timpa blq.dll blx.dll lbf.me; do
  [ -s "$E2E_GAME_SRC/$f" ] || { echo "FAIL: $E2E_GAME_SRC/$f missing: build timpa and timpa_game_data" >&2; exit 1; }
done
source "$E2E_DIR/servers.sh"
E2E_ROOT=$(mktemp -d /tmp/timpa-e2e.XXXXXX)
E2E_GAME="$E2E_ROOT/game"
if [ -n "${E2E_SHOTS:-}" ]; then
  mkdir -p "$E2E_SHOTS"
  E2E_SHOTS=$(cd "$E2E_SHOTS" && pwd)
else
  E2E_SHOTS="$E2E_ROOT/shots"
fi
export E2E_SHOTS
# The logs and screenshots of a failure stay; the game's copy goes.
servers_on_exit() {
  local pid
  for pid in ${GAME_PID:-} "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ "$1" -ne 0 ]; then
    [ -s "$E2E_ROOT/game.log" ] && { echo "--- game output:" >&2; cat "$E2E_ROOT/game.log" >&2; }
    echo "--- screenshots: $E2E_SHOTS" >&2
    rm -rf "$E2E_GAME"
  fi
}
servers_begin "$E2E_ROOT" "${E2E_KEEP:-}"
mkdir -p "$E2E_GAME" "$E2E_SHOTS"
cp -a "$E2E_GAME_SRC"/. "$E2E_GAME"/
printf false > "$E2E_GAME/lbf.me"
export SDL_AUDIODRIVER=dummy
E2E_PIDS=()
GAME_PID=""
EYES="$SCREEN_PY $E2E_DIR/eyes.py"

# Every running copy of the game started from the scratch folder, also the
# ones a copy started by itself.
game_pids() {
  local p
  for p in $(pgrep -x timpa); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$E2E_GAME/timpa" ] && echo "$p"
  done
  return 0
}

# An X server of size $1 (default 1280x800) with openbox, the window
# manager the tests take for granted; weston, the reference Wayland
# compositor, nested in one.
start_x() { start_desktop openbox "${1:-1280x800}"; }
start_weston() { start_desktop weston; }

# Starts the game in its folder; its output goes to game.log.
start_game() {
  (cd "$E2E_GAME" && exec env ${GAME_DISPLAY:+DISPLAY=$GAME_DISPLAY} ./timpa) >>"$E2E_ROOT/game.log" 2>&1 &
  GAME_PID=$!
}

# Starts the game watched from before it shows: APPEARED is then the
# board's place ("@X,Y") and the brightness levels it showed between none
# and all while it faded in (see eyes.py appear; $1 "any" as there).
start_game_watched() {
  local watcher
  $EYES appear "$E2E_ROOT/looking" "$@" >"$E2E_ROOT/appear.out" 2>"$E2E_ROOT/appear.log" &
  watcher=$!
  E2E_PIDS+=("$watcher")
  for _ in $(seq 200); do [ -e "$E2E_ROOT/looking" ] && break; sleep 0.05; done
  start_game
  wait "$watcher" || { cat "$E2E_ROOT/appear.log" >&2; fail "watching the board appear"; }
  cat "$E2E_ROOT/appear.log"
  rm -f "$E2E_ROOT/looking"
  APPEARED=$(cat "$E2E_ROOT/appear.out")
}

# Judges a fade in seen as $1 brightness levels between none and all, with
# looks at most $2 s apart: four levels at least, unless the looks came too
# far apart to see them.
faded_in() {
  if [ "$1" -ge 4 ]; then
    note "$1 brightness levels while the board faded in"
  elif awk -v g="$2" 'BEGIN { exit !(g > 0.1) }'; then
    unmeasured "the fade in: $1 brightness levels seen, but the looks came up to ${2}s apart"
  else
    fail "the board showed $1 brightness levels between none and all while it faded in (looks at most ${2}s apart)"
  fi
}

# Whether the game started last (or found by the test) still runs; a zombie
# left for a parent that does not reap it counts as ended.
game_running() {
  local state
  [ -n "$GAME_PID" ] || return 1
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$GAME_PID/status" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Waits up to $1 seconds (default 20) for the game to end; fails otherwise.
wait_game_end() {
  local limit=${1:-20}
  for _ in $(seq $((limit * 20))); do
    game_running || { wait "$GAME_PID" 2>/dev/null || true; return 0; }
    sleep 0.05
  done
  fail "the game is still running after ${limit}s"
}

# A link that plays again starts a new copy and ends this one: waits for
# both, then GAME_PID is the new copy. $1 says what should have started it.
follow_new_copy() {
  local old=$GAME_PID pids=""
  for _ in $(seq 400); do
    pids=$(game_pids | grep -vx "$old" || true)
    [ -n "$pids" ] && break
    sleep 0.05
  done
  [ -n "$pids" ] || fail "${1:-the link} started no new copy of the game"
  wait_game_end 20
  GAME_PID=$(head -n1 <<<"$pids")
}

# Visible windows titled exactly $1.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# The id of a visible window titled exactly $1 and not one of $3...,
# waiting up to $2 s (default 20).
wait_window() {
  local title=$1 limit=${2:-20} id w
  shift 2 || shift $#
  for _ in $(seq $((limit * 20))); do
    for id in $(windows_named "$title"); do
      for w in "$@"; do [ "$id" = "$w" ] && continue 2; done
      echo "$id"
      return 0
    done
    sleep 0.05
  done
  fail "no window \"$title\" after ${limit}s"
}

# The id of a visible window of process $1 titled exactly $2, waiting up to
# $3 s (default 20). Window ids are not enough to tell two runs apart: a
# new client may be given the ids of one that just left.
wait_window_of() {
  local pid=$1 title=$2 limit=${3:-20} id
  for _ in $(seq $((limit * 20))); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window \"$title\" of process $pid after ${limit}s"
}

# Waits up to $2 s for window $1 to be gone.
wait_window_gone() {
  local win=$1 limit=${2:-20}
  for _ in $(seq $((limit * 20))); do
    xwininfo -id "$win" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.05
  done
  fail "window $win is still shown after ${limit}s"
}

# Sets X Y WIDTH HEIGHT of window $1: its inside, on the screen (xdotool's
# own answer is off by the frame for a decorated window; xwininfo's corner
# is the outer corner of a border a window manager may give it).
geometry_of() {
  local info border
  info=$(xwininfo -id "$1") || fail "no window $1"
  border=$(sed -n 's/^ *Border width: *//p' <<<"$info")
  X=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") + border))
  Y=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") + border))
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# The pointer where it waits between presses (see screen.py rest_pointer).
rest_pointer() {
  local sw sh
  read -r sw sh < <(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
  xdotool mousemove $((sw - 1)) $((sh - 1))
}

# Screenshot of the whole screen into $E2E_SHOTS/<test>-$1.png.
shot() {
  local f="$E2E_SHOTS/$E2E_TEST-$1.png"
  import -silent -window root "$f"
  echo "$f"
}

# Clicks at (x, y) relative to window $1 with button $4 (default 1).
click_in() {
  local win=$1 x=$2 y=$3 button=${4:-1} X Y WIDTH HEIGHT
  geometry_of "$win"
  { [ "$x" -lt "$WIDTH" ] && [ "$y" -lt "$HEIGHT" ]; } || fail "($x,$y) lies outside window $win"
  xdotool mousemove $((X + x)) $((Y + y)) click "$button"
}

# Gives window $1 the focus and presses key $2 as the keyboard would (a key
# sent to the window itself fails when the press already closed it).
key_in() {
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "$2"
}

# The text of message box $1, and its icon: "stop" or "none".
box_text() { $EYES boxtext "$1"; }
box_icon() { $EYES boxicon "$1"; }

# The key colour of background $1 (of height $2) as RRGGBB, read as the game
# reads it; the picture is kept as $E2E_ROOT/$1.bmp.
key_of() {
  "$SCREEN_PY" -c "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))" \
    "$E2E_GAME/blq.dll" "BITMAP/$1" >"$E2E_ROOT/$1.bmp"
  convert "$E2E_ROOT/$1.bmp" -format "%[hex:p{5,$(($2 - 5))}]" info: | cut -c1-6
}

flag() { cat "$E2E_GAME/lbf.me"; }

# Fails unless lbf.me holds exactly $1.
expect_flag() {
  local got
  got=$(flag)
  [ "$got" = "$1" ] || fail "lbf.me holds \"$got\", expected \"$1\"${2:+ ($2)}"
}
