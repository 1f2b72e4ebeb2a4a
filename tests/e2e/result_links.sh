#!/usr/bin/env bash
# Two whole games played by looking. A perfect first level earns its
# "Продолжить" link: the game restarts itself once, in its own folder, on
# the second level. That one is played with a wrong guess and with every
# mouse button, and left by "Выход".
source "$(dirname "$0")/lib.sh" "$1"
start_x

# The mean colour of the gap between tiles 1 and 2.
gap_colour() { $EYES region "$1" 90 40 100 120 | cut -d' ' -f3-; }

note "level 1"
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST-level1" state="$E2E_ROOT/level1" pack="$E2E_GAME/blq.dll" >/dev/null
gap1=$(gap_colour "$board")
out=$($EYES play "$board" "$E2E_TEST-level1" state="$E2E_ROOT/level1")
note "level 1 played: $out"
again1=${out##*again=}
result=$(wait_window Результат 10)
click_in "$result" 215 188
# The new copy's preview is watched from its start, while the processes
# are looked at.
follow_new_copy "the second link"
# Only now: the first copy's windows are gone, and their ids free for reuse.
board=$(wait_window_of "$GAME_PID" Тимпа 30)
$EYES preview "$board" "$E2E_TEST-level2" state="$E2E_ROOT/level2" >/dev/null 2>"$E2E_ROOT/preview.log" &
watcher=$!
E2E_PIDS+=("$watcher")
sleep 2  # a second new copy, if any, would be there by now
copies=$(game_pids)
[ "$copies" = "$GAME_PID" ] || fail "copies running after \"Продолжить\": ${copies//$'\n'/ }, expected only $GAME_PID"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$E2E_GAME" ] || fail "the new copy runs in $(readlink "/proc/$GAME_PID/cwd")"
expect_flag true "after \"Продолжить\" on a first level of over 60 points"
wait "$watcher" || { cat "$E2E_ROOT/preview.log" >&2; fail "watching the second level's preview"; }
note "level 2, copy $GAME_PID"
gap2=$(gap_colour "$board")
[ "$gap1" != "$gap2" ] || fail "the second level's background looks like the first's ($gap1)"
note "background gap colour: level 1 $gap1, level 2 $gap2"
out=$($EYES play "$board" "$E2E_TEST-level2" state="$E2E_ROOT/level2" mismatch buttons=1,3,2)
note "level 2 played: $out"
again2=${out##*again=}
# The second level's link keeps "Сыграть еще"; the first level's must have read otherwise.
[ "$again1" != "$again2" ] || fail "the first level's second link reads as the second level's \"Сыграть еще\""
result=$(wait_window Результат 10)
click_in "$result" 127 188
wait_game_end 20
sleep 2
[ -z "$(game_pids)" ] || fail "a copy of the game runs after \"Выход\": $(game_pids)"
expect_flag false "after \"Выход\""
note "\"Выход\" ended the game and wrote false"
