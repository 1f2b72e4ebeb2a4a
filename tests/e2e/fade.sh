#!/usr/bin/env bash
# The board fades in when it first shows and out when Esc ends the game. A
# compositor draws what the window manager is told, so the opacity the X
# server holds must pass through the steps, not jump to the end.
source "$(dirname "$0")/lib.sh" "$1"
start_x
faults=()

# Watching for the first window with an opacity starts before the game.
$EYES fade-in "$E2E_ROOT/looking" 2>"$E2E_ROOT/fade-in.log" &
watcher=$!
E2E_PIDS+=("$watcher")
for _ in $(seq 200); do [ -e "$E2E_ROOT/looking" ] && break; sleep 0.05; done
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" >/dev/null
wait "$watcher" || faults+=("$(grep FAIL "$E2E_ROOT/fade-in.log")")
grep -v FAIL "$E2E_ROOT/fade-in.log" || true

$EYES fade-out "$board" "$E2E_ROOT/watching" 2>"$E2E_ROOT/fade-out.log" &
watcher=$!
E2E_PIDS+=("$watcher")
for _ in $(seq 200); do [ -e "$E2E_ROOT/watching" ] && break; sleep 0.05; done
key_in "$board" Escape
wait "$watcher" || faults+=("$(grep FAIL "$E2E_ROOT/fade-out.log")")
grep -v FAIL "$E2E_ROOT/fade-out.log" || true
wait_game_end 20

[ ${#faults[@]} -eq 0 ] || fail "$(printf '%s  ' "${faults[@]#FAIL: }")"
note "the board faded in and out step by step"
