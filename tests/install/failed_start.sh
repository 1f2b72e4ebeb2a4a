#!/usr/bin/env bash
# A start that ends on a missing or damaged file: the box comes, and after
# OK whoever started the game gets a non-zero exit and, on stderr, the
# message and the folders the game looked in.
source "$(dirname "$0")/lib.sh" "$1"
need Xvfb openbox xdotool wmctrl xwininfo xdpyinfo
install_to "$ROOT/prefix"
start_x
export HOME="$ROOT/home"
unset XDG_DATA_HOME
player="$HOME/.local/share/timpa"
game="$PREFIX/libexec/timpa/timpa"
data="$PREFIX/share/timpa"

# The visible window titled "Тимпа" that is not the board, waiting up to $1 s.
wait_box() {
  local id size
  for _ in $(seq $(($1 * 10))); do
    for id in $(xdotool search --onlyvisible --name '^Тимпа$' 2>/dev/null || true); do
      size=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x) || continue
      [ "$size" = 809x597 ] && fail "the board came up"
      echo "$id"
      return 0
    done
    game_running || fail "the game ended before showing its box"
    sleep 0.1
  done
  fail "no box after $1s"
}

# Each case: how the game is started, and the folders it must name.
own_damaged() {
  mkdir -p "$player"
  head -c 4096 /dev/urandom >"$player/blq.dll"
  start_launcher "$PREFIX/games/timpa"
  folders=("$(cd "$PREFIX/libexec/timpa" && pwd -P)" "$(cd "$player" && pwd -P)")
}
# The installed game started by hand in a folder of the player's making.
by_hand() {
  local dir="$ROOT/by hand"
  rm -rf "$dir"
  mkdir -p "$dir"
  for f in "$@"; do ln -s "$data/$f" "$dir/$f"; done
  (cd "$dir" && exec "$game") >>"$ROOT/game.log" 2>&1 &
  GAME_PID=$!
  folders=("$(cd "$dir" && pwd -P)")
}
no_blq() { by_hand; }
no_lbf() { by_hand blq.dll blx.dll; }

while IFS='|' read -r what start want; do
  note "$what"
  : >"$ROOT/game.log"
  "$start"
  key_in "$(wait_box 30)" Return
  wait_game_end 20
  [ "$GAME_STATUS" -ne 0 ] || fail "$what: the run ended with exit 0"
  grep -qxF "timpa: $want" "$ROOT/game.log" || fail "$what: stderr lacks \"$want\""
  for dir in "${folders[@]}"; do
    grep -qxF "timpa: looked in $dir" "$ROOT/game.log" || fail "$what: stderr does not name $dir"
  done
  note "exit $GAME_STATUS: $(paste -sd ' ' "$ROOT/game.log")"
done <<'EOF_CASES'
a damaged pack of the player's own|own_damaged|Библиотека blq.dll повреждена
no pack at all|no_blq|Библиотека blq.dll не найдена
no level file|no_lbf|Файл lbf.me не найден
EOF_CASES
