# Shared by the end-to-end tests: a real X server with a window manager, the
# built game copied into a scratch folder, and a player's hands and eyes.
# Usage: source lib.sh <game-folder>; then the helpers below.
# E2E_SHOTS=<dir> keeps the screenshots there (named after the test);
# E2E_KEEP=1 keeps the whole scratch folder.
set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TEST=$(basename "$0" .sh)
E2E_GAME_SRC=$(cd "$1" && pwd)
for f in timpa blq.dll blx.dll lbf.me; do
  [ -s "$E2E_GAME_SRC/$f" ] || { echo "FAIL: $E2E_GAME_SRC/$f missing: build timpa and timpa_game_data" >&2; exit 1; }
done
E2E_ROOT=$(mktemp -d /tmp/timpa-e2e.XXXXXX)
E2E_GAME="$E2E_ROOT/game"
if [ -n "${E2E_SHOTS:-}" ]; then
  mkdir -p "$E2E_SHOTS"
  E2E_SHOTS=$(cd "$E2E_SHOTS" && pwd)
else
  E2E_SHOTS="$E2E_ROOT/shots"
fi
export E2E_SHOTS
mkdir -p "$E2E_GAME" "$E2E_SHOTS" "$E2E_ROOT/runtime"
chmod 700 "$E2E_ROOT/runtime"
cp -a "$E2E_GAME_SRC"/. "$E2E_GAME"/
printf false > "$E2E_GAME/lbf.me"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$E2E_ROOT/runtime"
unset QT_QPA_PLATFORM XAUTHORITY
E2E_PIDS=()
GAME_PID=""
EYES="python3 $E2E_DIR/eyes.py"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
note() { echo "# $*"; }

# Every running copy of the game started from the scratch folder, also the
# ones a copy started by itself.
game_pids() {
  local p
  for p in $(pgrep -x timpa); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$E2E_GAME/timpa" ] && echo "$p"
  done
  return 0
}

e2e_cleanup() {
  local rc=$? pid
  for pid in $(game_pids) ${GAME_PID:-}; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}" "$E2E_WATCHER"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$rc" -ne 0 ]; then
    [ -s "$E2E_ROOT/game.log" ] && { echo "--- game output:" >&2; cat "$E2E_ROOT/game.log" >&2; }
    echo "--- screenshots: $E2E_SHOTS" >&2
    # The logs and screenshots of a failure stay; the game's copy goes.
    [ "$E2E_SHOTS" = "$E2E_ROOT/shots" ] && { E2E_KEEP=1; rm -rf "$E2E_GAME"; }
  fi
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_ROOT"
  [ -z "${E2E_KEEP:-}" ] || echo "# scratch folder kept: $E2E_ROOT" >&2
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP INT TERM

# A test killed outright (a CTest timeout) runs no trap: this watcher then
# ends what the test started and removes its scratch folder.
(
  trap '' HUP INT
  while kill -0 $$ 2>/dev/null; do sleep 1; done
  for pid in $(game_pids) $(cat "$E2E_ROOT/pids" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_ROOT"
) >/dev/null 2>&1 &
E2E_WATCHER=$!

# An X server on a display it picks itself (so parallel tests never race for
# one), the classic stippled root so cut-out corners show what lies behind,
# and openbox as the window manager.
start_x() {
  start_xvfb
  openbox --sm-disable >"$E2E_ROOT/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  echo $! >>"$E2E_ROOT/pids"
  for _ in $(seq 400); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
  note "X on $DISPLAY"
}

# The X server alone.
start_xvfb() {
  local n=""
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -retro \
    3>"$E2E_ROOT/display" >"$E2E_ROOT/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  echo $! >>"$E2E_ROOT/pids"
  for _ in $(seq 400); do
    n=$(cat "$E2E_ROOT/display" 2>/dev/null || true)
    [ -n "$n" ] && break
    kill -0 "${E2E_PIDS[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$n" ] || { cat "$E2E_ROOT/xvfb.log" >&2; fail "Xvfb did not start"; }
  # Clients reach the display by its abstract socket first: it must be this
  # server's, not one that another run left or started on the same number.
  local inode
  inode=$(awk -v a="@/tmp/.X11-unix/X$n" '$8 == a && $6 == "01" { print $7 }' /proc/net/unix | head -n1)
  local fd owned=""
  for fd in /proc/"${E2E_PIDS[-1]}"/fd/*; do
    [ -n "$inode" ] && [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && owned=1
  done
  [ -n "$owned" ] || fail "display :$n is not served by the Xvfb this test started"
  export DISPLAY=":$n"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# weston, the reference Wayland compositor, drawing into an Xvfb of its own
# (its X11 backend, software rendering), so screenshots and xdotool's input
# work as on X11; a plain background and no panel or animations of its own.
# The game started afterwards runs on Qt's wayland plugin.
start_weston() {
  command -v weston >/dev/null || fail "weston is not installed (scripts/deps.sh installs it)"
  start_xvfb
  cat >"$E2E_ROOT/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff336699
panel-position=none
animation=none
startup-animation=none
close-animation=none
focus-animation=none
locking=false
INI
  local socket="timpa-e2e-${E2E_ROOT##*.}"
  weston --backend=x11-backend.so --use-pixman --width=1280 --height=800 --socket="$socket" \
    --config="$E2E_ROOT/weston.ini" >"$E2E_ROOT/weston.log" 2>&1 &
  E2E_PIDS+=($!)
  echo $! >>"$E2E_ROOT/pids"
  for _ in $(seq 400); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q "weston-desktop-shell" "$E2E_ROOT/weston.log" && break
    kill -0 "${E2E_PIDS[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$E2E_ROOT/weston.log" >&2; fail "weston did not start"; }
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  note "weston on $WAYLAND_DISPLAY, in X on $DISPLAY"
}

# Starts the game in its folder; its output goes to game.log.
start_game() {
  (cd "$E2E_GAME" && exec ./timpa) >>"$E2E_ROOT/game.log" 2>&1 &
  GAME_PID=$!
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
# own answer is off by the frame for a decorated window).
geometry_of() {
  local info
  info=$(xwininfo -id "$1") || fail "no window $1"
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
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

flag() { cat "$E2E_GAME/lbf.me"; }

# Fails unless lbf.me holds exactly $1.
expect_flag() {
  local got
  got=$(flag)
  [ "$got" = "$1" ] || fail "lbf.me holds \"$got\", expected \"$1\"${2:+ ($2)}"
}
