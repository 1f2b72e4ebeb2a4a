# shellcheck shell=bash
# Shared by the install tests: a scratch folder, an installed copy of the
# game, an X server of its own, and the game started through its launcher.
# Usage: source lib.sh <build-dir>; then the helpers below.
# INSTALL_SHOTS=<dir> keeps the screenshots there; INSTALL_KEEP=1 keeps the
# scratch folder.
set -euo pipefail

INSTALL_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
INSTALL_TEST=$(basename "$0" .sh)
BUILD=$(cd "$1" && pwd)
GAME_DIR=$BUILD/game
CMAKE=${CMAKE:-cmake}
source "$INSTALL_DIR/../e2e/servers.sh"
# A space in every path the game and the launcher get: quoting faults show.
ROOT=$(mktemp -d "/tmp/timpa install.XXXXXX")
SHOTS=${INSTALL_SHOTS:-$ROOT/shots}
mkdir -p "$SHOTS"
servers_on_exit() {
  if [ "$1" -ne 0 ]; then
    [ -s "$ROOT/game.log" ] && { echo "--- game output:" >&2; cat "$ROOT/game.log" >&2; }
    echo "--- screenshots: $SHOTS" >&2
  fi
}
servers_begin "$ROOT" "${INSTALL_KEEP:-}"
export SDL_AUDIODRIVER=dummy
unset QT_SCALE_FACTOR
GAME_PID=""

# Installs the build into $1 (default $ROOT/prefix) the way a user would.
install_to() {
  local prefix=${1:-$ROOT/prefix}
  "$CMAKE" --install "$BUILD" --prefix "$prefix" >"$ROOT/install.log" 2>&1 ||
    { cat "$ROOT/install.log" >&2; fail "cmake --install failed"; }
  PREFIX=$prefix
}

# Makes the Debian package with cpack $1 for version $2 and prints its path.
make_deb() {
  local deb
  (cd "$ROOT" && "$1" --config "$BUILD/CPackConfig.cmake" -B "$ROOT/out") >"$ROOT/cpack.log" 2>&1 ||
    { cat "$ROOT/cpack.log" >&2; fail "cpack failed"; }
  deb="$ROOT/out/timpa_${2}_$(dpkg --print-architecture).deb"
  [ -f "$deb" ] || fail "cpack made $(ls "$ROOT/out"), not $(basename "$deb")"
  note "$(basename "$deb")" >&2
  echo "$deb"
}

# An X server of size $1 (default 1280x800), and openbox as the window manager.
start_x() { start_desktop openbox "${1:-1280x800}"; }

# Starts the launcher $1 (with the environment as it is) from a folder that
# is not the player's, so the game must be sent to its folder.
start_launcher() {
  (cd / && exec "$1") >>"$ROOT/game.log" 2>&1 &
  GAME_PID=$!
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Once its sound is up the game catches SIGTERM and carries on: KILL it.
stop_game() {
  if game_running; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  GAME_PID=""
}

# Waits up to $1 seconds for the game to end, its exit status then in
# GAME_STATUS; fails otherwise.
wait_game_end() {
  local limit=$1
  for _ in $(seq $((limit * 20))); do
    game_running || { GAME_STATUS=0; wait "$GAME_PID" 2>/dev/null || GAME_STATUS=$?; GAME_PID=""; return 0; }
    sleep 0.05
  done
  fail "the game is still running after ${limit}s"
}

# The id of the visible window titled "Тимпа" of size $1x$2, waiting up to
# $3 s; fails when the game ends or shows something else.
wait_board() {
  local w=$1 h=$2 limit=$3 id size seen=""
  for _ in $(seq $((limit * 10))); do
    for id in $(xdotool search --onlyvisible --name '^Тимпа$' 2>/dev/null || true); do
      size=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x) || continue
      [ "$size" = "${w}x$h" ] && { echo "$id"; return 0; }
      seen="$size"
    done
    game_running || fail "the game ended before showing its board"
    sleep 0.1
  done
  shot no-board >/dev/null
  fail "no ${w}x$h window \"Тимпа\" after ${limit}s${seen:+ (one of $seen)}"
}

# The window class of window $1 as xprop gives it: "instance", "class".
wm_class() { xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p'; }

# Waits up to $1 s until no window "Тимпа" is shown.
wait_no_board() {
  for _ in $(seq $(($1 * 10))); do
    [ -z "$(xdotool search --onlyvisible --name '^Тимпа$' 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  fail "a window \"Тимпа\" is still shown after $1s"
}

# The colour of pixel (x, y) of window $1 as #RRGGBB.
pixel_of() {
  { import -silent -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; } || true
}

# Screenshot of the whole screen into $SHOTS/<test>-$1.png.
shot() {
  local f="$SHOTS/$INSTALL_TEST-$1.png"
  import -silent -window root "$f"
  echo "$f"
}

# Presses $2 in window $1 as the keyboard would.
key_in() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "$2"
}

# Presses Esc in board $1 until the game ends (Esc counts only once the
# preview is over), for up to $2 s.
escape_game() {
  local win=$1 limit=$2
  for _ in $(seq "$limit"); do
    game_running || break
    key_in "$win" Escape 2>/dev/null || true
    sleep 1
  done
  wait_game_end 5
}

# The target of link $1, or fails when it is not a link.
link_of() {
  [ -L "$1" ] || fail "$1 is not a link"
  readlink "$1"
}

# The board's tiles in screenshots of window $2: eyes.py's pairs and colours.
board() { "$SCREEN_PY" "$INSTALL_DIR/../e2e/eyes.py" "$@"; }

# Fails unless file $1 holds exactly $2, to the byte.
expect_file() {
  local got
  [ -f "$1" ] || fail "$1 is missing"
  got=$(cat "$1" && printf x)
  got=${got%x}
  [ "$got" = "$2" ] || fail "$1 holds \"$got\", expected \"$2\"${3:+ ($3)}"
}
