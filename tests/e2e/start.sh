#!/usr/bin/env bash
# The board from its first showing to Esc: centred, shaped, labelled, deaf
# to Esc while the tiles are being shown, and ended by Esc afterwards.
source "$(dirname "$0")/lib.sh" "$1"
start_x
root=$(shot root-before)
printf true >"$E2E_GAME/lbf.me"
start_game
board=$(wait_window Тимпа 30)

read -r sw sh < <(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
geometry_of "$board"
[ "$WIDTH x $HEIGHT" = "809 x 597" ] || fail "the board is ${WIDTH}x$HEIGHT, not 809x597"
[ "$X,$Y" = "$(((sw - 809) / 2)),$(((sh - 597) / 2))" ] || fail "the board is at $X,$Y on a ${sw}x$sh screen: not centred"
bx=$X by=$Y

# The preview is watched in the background while the player presses Esc.
$EYES preview "$board" "$E2E_TEST" pack="$E2E_GAME/blx.dll" 2>"$E2E_ROOT/preview.log" &
watcher=$!
E2E_PIDS+=("$watcher")
sleep 4
kill -0 "$watcher" 2>/dev/null || fail "the preview was over (or its watcher failed) 4 s after the board showed"
key_in "$board" Escape
note "Esc pressed during the preview"
sleep 1
game_running || fail "Esc during the preview ended the game"
expect_flag true "Esc during the preview"
wait "$watcher" || { cat "$E2E_ROOT/preview.log" >&2; fail "watching the preview"; }
cat "$E2E_ROOT/preview.log"
game_running || fail "the game ended during the preview"
expect_flag true "after the preview"

play=$(shot play)
# Cut-out corners show the root's stipple exactly as it was before the game;
# just inside the edges the board's frame is drawn.
block() { convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | md5sum; }
for corner in "0 0" "806 0" "0 594" "806 594"; do
  read -r cx cy <<<"$corner"
  [ "$(block "$play" $((bx + cx)) $((by + cy)) 3 3)" = "$(block "$root" $((bx + cx)) $((by + cy)) 3 3)" ] ||
    fail "the board draws over its corner at ($cx,$cy): it is not cut out"
done
for p in "404 3" "3 298" "404 593" "805 298"; do
  read -r x y <<<"$p"
  [ "$(block "$play" $((bx + x)) $((by + y)) 1 1)" != "$(block "$root" $((bx + x)) $((by + y)) 1 1)" ] ||
    fail "the board's frame at ($x,$y) is not drawn"
done

# The version label and the clock carry text; the clock ticks.
read -r _ version_colours _ < <($EYES region "$board" 721 573 790 590)
[ "$version_colours" -gt 8 ] || fail "the version label area has $version_colours colours: no text"
read -r clock1 _ < <($EYES region "$board" 8 560 125 582)
sleep 2.5
read -r clock2 clock_colours _ < <($EYES region "$board" 8 560 125 582)
[ "$clock_colours" -gt 8 ] || fail "the clock area has no text"
[ "$clock1" != "$clock2" ] || fail "the clock did not change in 2.5 s of play"

key_in "$board" Escape
wait_game_end 20
expect_flag false "Esc during play"
note "Esc during play ended the game and wrote false"
