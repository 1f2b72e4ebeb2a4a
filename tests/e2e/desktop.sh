#!/usr/bin/env bash
# One game on desktop $2 (see servers.sh), looked at as a player sees it:
# nothing shows where the outline cuts, the board fades in wherever a
# compositor draws, the about box is centred (X11: on the screen, frame and
# all; Wayland: on the board) with its caption, the result window sits on
# the board's centre with no title bar, see-through corners and links that
# light up; "Продолжить" starts the second level, whose board stands where
# the first did, and Esc ends it.
source "$(dirname "$0")/lib.sh" "$1"
E2E_TEST=$2
start_desktop "$2"
export DESKTOP_TITLEBARS
key1=$(key_of backfon1 597)
key2=$(key_of backfon2 216)
rest_pointer

within3() { awk -v x="$1" -v y="$2" 'BEGIN { exit !(x <= 3 && x >= -3 && y <= 3 && y >= -3) }'; }
within2() { awk -v x="$1" -v y="$2" 'BEGIN { exit !(x <= 2 && x >= -2 && y <= 2 && y >= -2) }'; }

# Where the board stands: its inside, once the window manager has done
# moving it, on X11; found against the screen without it elsewhere.
board_at() {
  if [ "$DESKTOP_KIND" = x11 ]; then
    $EYES placed "$1" | cut -d' ' -f1,2 || fail "where the board stands"
  else
    $EYES place "$bare" | tr '@,' ' \n' | paste -sd' ' | sed 's/^ *//' || fail "where the board stands"
  fi
}

# The screen with no board, for finding one by its pixels.
sleep 0.5
bare=$(shot bare)

# The fade in, watched from before the game starts. On X11 what appears may
# be more than the board (a window manager's shadow): the board is its window.
exact=""
[ "$DESKTOP_KIND" = x11 ] && exact=any
start_game_watched $exact
read -r place levels gap <<<"$APPEARED"
[ -n "$DESKTOP_COMPOSITED" ] && faded_in "$levels" "$gap"
if [ "$DESKTOP_KIND" = x11 ]; then
  board=$(wait_window Тимпа 30)
else
  board=$place
fi

$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null || fail "watching the preview"
first_at=$(board_at "$board")
note "the first board stands at $first_at"
# What the outline cuts is compared with the screen once the board is gone.
shown=$(shot board)
at=$board
[ "$DESKTOP_KIND" = x11 ] && { geometry_of "$board"; at="@$X,$Y"; }
$EYES keyless - "$key1" "$key2" || fail "the key colour shows on the screen"

if [ "$DESKTOP_KIND" = x11 ]; then
  click_in "$board" 740 580
  box=$(wait_window Тимпа 20 "$board")
  shot about >/dev/null
  read -r fx fy fw fh < <($EYES frame "$box")
  read -r sw sh < <(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
  dx=$(awk -v a="$fx" -v w="$fw" -v s="$sw" 'BEGIN { print a + w / 2 - s / 2 }')
  dy=$(awk -v a="$fy" -v h="$fh" -v s="$sh" 'BEGIN { print a + h / 2 - s / 2 }')
  note "the about box's frame: ${fw}x$fh at $fx,$fy, its centre $dx,$dy off the screen's"
  within3 "$dx" "$dy" || fail "the about box's centre, frame and all, is $dx,$dy off the screen's"
  key_in "$box" Escape
  wait_window_gone "$box" 10
else
  read -r dx dy sx sy < <($EYES about "$board" Escape caption) || fail "the about box"
  if [ "$DESKTOP_KIND" = xwayland ]; then
    within3 "$sx" "$sy" || fail "the about box's centre is $sx,$sy off the screen's"
  else
    within3 "$dx" "$dy" || fail "the about box's centre is $dx,$dy off the board's"
  fi
fi
sleep 0.5
game_running || fail "Esc on the about box ended the game"
note "the about box was centred and closed with Esc"

if [ "$DESKTOP_KIND" = x11 ]; then
  $EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null || fail "playing the first level"
  result=$(wait_window Результат 10)
  geometry_of "$result"
  read -r fx fy fw fh < <($EYES frame "$result")
  if [ "$fx $fy $fw $fh" != "$X $Y $WIDTH $HEIGHT" ]; then
    [ "$DESKTOP_TITLEBARS" = forced ] ||
      fail "the result window ${WIDTH}x$HEIGHT at $X,$Y has a frame ${fw}x$fh at $fx,$fy: a title bar"
    note "$DESKTOP frames every window: the result window ${WIDTH}x$HEIGHT at $X,$Y has a frame ${fw}x$fh at $fx,$fy"
  fi
  shot result >/dev/null
  click_in "$result" 215 188
else
  $EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" noresult before="$E2E_ROOT/before-last.png" >/dev/null ||
    fail "playing the first level"
  read -r rx ry < <($EYES result "$board" "$E2E_ROOT/backfon2.bmp" before="$E2E_ROOT/before-last.png" "$key1" "$key2") ||
    fail "the result window"
  $EYES keyless - "$key1" "$key2" || fail "the key colour shows with the result window"
  shot result >/dev/null
  xdotool mousemove $((rx + 215)) $((ry + 188))
  sleep 0.3  # sway takes a click only where it has seen the pointer
  xdotool click 1
fi
note "the result window was centred on the board, with no title bar and links lit under the mouse"

follow_new_copy "\"Продолжить\""
expect_flag true "after \"Продолжить\""
[ "$DESKTOP_KIND" = x11 ] && board=$(wait_window_of "$GAME_PID" Тимпа 30)
second_at=$(board_at "$board")
read -r x1 y1 <<<"$first_at"
read -r x2 y2 <<<"$second_at"
if [ "$DESKTOP_PLACEMENT" = random ]; then
  note "$DESKTOP places each new window at random: the second level's board stands at $x2,$y2, the first stood at $x1,$y1"
else
  within2 $((x2 - x1)) $((y2 - y1)) ||
    fail "the second level's board stands at $x2,$y2, the first stood at $x1,$y1"
  note "the second level's board stands where the first did ($x2,$y2)"
fi
# Esc counts once the second level's preview is over.
for _ in $(seq 120); do
  game_running || break
  if [ "$DESKTOP_KIND" = x11 ]; then key_in "$board" Escape; else xdotool key Escape; fi
  sleep 0.5
done
wait_game_end 10
expect_flag false "after Esc on the second level"
note "\"Продолжить\" started the second level, and Esc ended it"
"$SCREEN_PY" "$E2E_DIR/screen.py" settled || fail "the screen did not stand still after the game"
$EYES cutout "$at" "$shown" "$(shot after)" "$E2E_ROOT/backfon1.bmp" "$key1" board || fail "the board's outline"
