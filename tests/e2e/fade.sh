#!/usr/bin/env bash
# The board fades in when it first shows and out when Esc ends the game. A
# compositor draws what the window manager is told, so the opacity the X
# server holds must pass through the steps, not jump to the end.
source "$(dirname "$0")/lib.sh" "$1"
start_x
faults=()

# Waits for fade watcher $1, its log $2: a failure is kept, a fade it was
# too busy to see is said so.
watched() {
  local rc=0
  wait "$1" || rc=$?
  grep -v '^FAIL\|^NOT MEASURED' "$2" || true
  case $rc in
    0) ;;
    77) unmeasured "$(sed -n 's/^NOT MEASURED: //p' "$2")" ;;
    *) faults+=("$(grep FAIL "$2")") ;;
  esac
}

# Watching for the first window with an opacity starts before the game.
$EYES fade-in "$E2E_ROOT/looking" 2>"$E2E_ROOT/fade-in.log" &
watcher=$!
E2E_PIDS+=("$watcher")
for _ in $(seq 200); do [ -e "$E2E_ROOT/looking" ] && break; sleep 0.05; done
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" >/dev/null
watched "$watcher" "$E2E_ROOT/fade-in.log"

$EYES fade-out "$board" "$E2E_ROOT/watching" 2>"$E2E_ROOT/fade-out.log" &
watcher=$!
E2E_PIDS+=("$watcher")
for _ in $(seq 200); do [ -e "$E2E_ROOT/watching" ] && break; sleep 0.05; done
key_in "$board" Escape
watched "$watcher" "$E2E_ROOT/fade-out.log"
wait_game_end 20

[ ${#faults[@]} -eq 0 ] || fail "$(printf '%s  ' "${faults[@]#FAIL: }")"
note "the board faded in and out step by step"
