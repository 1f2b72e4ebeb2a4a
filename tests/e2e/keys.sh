#!/usr/bin/env bash
# A first-level game played by the keys alone: keys in the preview do
# nothing, the arrows and Space or Enter find every pair, the result
# window's links answer Right, Tab and Enter, and "Продолжить" starts the
# second level, where a pair is found by the keys and Esc ends the game.
source "$(dirname "$0")/lib.sh" "$1"
start_x

note "level 1"
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST-level1" state="$E2E_ROOT/level1" >/dev/null 2>"$E2E_ROOT/preview.log" &
watcher=$!
E2E_PIDS+=("$watcher")
sleep 4  # the opening sweep runs: these keys must do nothing
key_in "$board" "Down"
xdotool key Right End space Return
wait "$watcher" || { cat "$E2E_ROOT/preview.log" >&2; fail "watching the first level's preview"; }
timeout 5 xdotool windowactivate --sync "$board" 2>/dev/null || true
out=$($EYES keyplay "$board" "$E2E_TEST-level1" state="$E2E_ROOT/level1")
note "level 1 played by the keys: $out"
$EYES keyresult
follow_new_copy "Enter on the second link"
expect_flag true "after Enter on \"Продолжить\""

note "level 2, copy $GAME_PID"
board=$(wait_window_of "$GAME_PID" Тимпа 30)
$EYES preview "$board" "$E2E_TEST-level2" state="$E2E_ROOT/level2" >/dev/null
timeout 5 xdotool windowactivate --sync "$board" 2>/dev/null || true
out=$($EYES keyplay "$board" "$E2E_TEST-level2" state="$E2E_ROOT/level2" pairs=1)
note "level 2, one pair by the keys: $out"
shot level2 >/dev/null
key_in "$board" Escape
wait_game_end 20
expect_flag false "after Esc"
note "Esc ended the second level"
