#!/usr/bin/env bash
# The game on a Wayland compositor (weston), natively through Qt's wayland
# plugin: its outline is see-through, it fades in step by step, the about
# box and the result window sit on the board's centre, links light up under
# the mouse and answer the keys, and Qt prints no complaint of a feature it lacks.
source "$(dirname "$0")/lib.sh" "$1"
start_weston

key1=$(key_of backfon1 597)
key2=$(key_of backfon2 216)
note "key colours: board #$key1, result window #$key2"
rest_pointer

start_game_watched
read -r board levels gap <<<"$APPEARED"
faded_in "$levels" "$gap"

# What the board shows through the preview, its cut-out corners included,
# is kept by the watcher and searched for the key colour afterwards: looking
# at the whole screen meanwhile would slow the watcher down.
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" pack="$E2E_GAME/blq.dll" ||
  fail "watching the preview"
for moment in backs preview play; do
  $EYES keyless "$E2E_SHOTS/$E2E_TEST-$moment.png" "$key1" "$key2" ||
    fail "the key colour shows during the preview ($moment)"
done
$EYES keyless - "$key1" "$key2" || fail "the key colour shows on the screen"
note "no key colour on the board through the preview, nor on the screen after it"

for key in Return Escape; do
  read -r dx dy _ < <($EYES about "$board" "$key")
  awk -v x="$dx" -v y="$dy" 'BEGIN { exit !(x <= 3 && x >= -3 && y <= 3 && y >= -3) }' ||
    fail "the about box's centre is $dx,$dy off the board's"
  game_running || fail "$key on the about box ended the game"
done
note "the about box opened on the board's centre and closed with Return and with Esc"

$EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" noresult >/dev/null
read -r rx ry < <($EYES result "$board" "$E2E_ROOT/backfon2.bmp" "$key1" "$key2") ||
  fail "the result window"
$EYES keyless - "$key1" "$key2" || fail "the key colour shows with the result window"
shot result >/dev/null
# The keys choose a link on a part of the board's surface as in a window of
# its own: Tab must not hand the focus to the board.
for step in "Right ffff00" "Tab ff0000" "Tab ffff00" "Left ff0000"; do
  set -- $step
  xdotool key "$1"
  $EYES exitlink "$rx" "$ry" "$2" || fail "after $1 the exit link is not #$2"
done
note "Right, Tab and Left chose the links"
xdotool mousemove $((rx + 127)) $((ry + 188)) click 1
wait_game_end 20
expect_flag false "after \"Выход\""
note "\"Выход\" ended the game"

! grep -i "not support" "$E2E_ROOT/game.log" || fail "Qt says the platform does not support something"
grep -q . "$E2E_ROOT/game.log" && { note "the game said:"; cat "$E2E_ROOT/game.log"; }
true
