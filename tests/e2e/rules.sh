#!/usr/bin/env bash
# The rules window as a player meets it: "timpa --rules" from the menu
# entry's action, and F1 on the board in a game. What is checked: the
# window's title and size, that it is the board's dialog, and that its
# inside shows the laid-out text (the gold title, four yellow headings and
# lines of white text, all inside the frame), the same in both ways. The
# words themselves are not read: there is no OCR here.
source "$(dirname "$0")/lib.sh" "$1"

"$E2E_GAME/timpa" --help >"$E2E_ROOT/help" || fail "--help exited with $?"
grep -q -- "--rules" "$E2E_ROOT/help" || fail "--help does not name --rules"

# Lines of text in window $1 as bands of rows: "headings=N lines=M title=T".
# Writes the window's pixels to $2.
read_text() {
  $SCREEN_PY - "$1" "$E2E_DIR" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import eyes
w, h = eyes.geometry(sys.argv[1])[2:]
s = eyes.Shot(sys.argv[1], w, h)
open(sys.argv[3], "wb").write(s.data)
def bands(test, x0, x1, y0, y1):
    rows = [y for y in range(y0, y1) if sum(test(*s.pixel(x, y)) for x in range(x0, x1)) >= 2]
    return sum(1 for i, y in enumerate(rows) if i == 0 or rows[i - 1] != y - 1)
white = lambda r, g, b: r > 200 and g > 200 and b > 200
yellow = lambda r, g, b: r > 200 and g > 200 and b < 90
gold = lambda r, g, b: r > 200 and 170 < g < 230 and 90 < b < 160
# The text lies inside the frame, 3 px of gold on each side.
print("headings=%d lines=%d title=%d outside=%d" % (
    bands(yellow, 8, w - 8, 56, h - 8), bands(white, 8, w - 8, 56, h - 8),
    bands(gold, 24, 300, 12, 52),
    bands(white, 6, w - 6, h - 8, h - 5) + bands(yellow, 6, w - 6, h - 8, h - 5)))
PY
}

check_text() {
  local seen=$1
  note "$2: $seen"
  case "$seen" in
    "headings=4 lines="*" title=1 outside=0") ;;
    *) fail "$2: the rules window does not show its text as laid out: $seen" ;;
  esac
  local lines=${seen#*lines=}
  lines=${lines%% *}
  [ "$lines" -ge 12 ] || fail "$2: only $lines lines of text"
}

start_x

note "timpa --rules"
(cd "$E2E_GAME" && exec ./timpa --rules) >>"$E2E_ROOT/game.log" 2>&1 &
GAME_PID=$!
win=$(wait_window_of "$GAME_PID" "Правила" 20)
geometry_of "$win"
[ "$WIDTH x $HEIGHT" = "680 x 570" ] || fail "the rules window is $WIDTH x $HEIGHT"
sleep 1  # its first frame
shot alone >/dev/null
alone=$(read_text "$win" "$E2E_ROOT/alone.rgb")
check_text "$alone" "alone"
key_in "$win" Escape
wait_game_end 10
note "Esc closed it and ended the run"

note "F1 in a game"
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null
key_in "$board" F1
win=$(wait_window "Правила" 20)
sleep 1
shot over-board >/dev/null
owner=$(xprop -id "$win" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ "$((owner))" = "$board" ] || fail "the rules window belongs to $owner, not to the board $board"
over=$(read_text "$win" "$E2E_ROOT/over.rgb")
check_text "$over" "over the board"
cmp -s "$E2E_ROOT/alone.rgb" "$E2E_ROOT/over.rgb" ||
  fail "the rules over the board differ from the rules alone"
key_in "$win" Escape
wait_window_gone "$win" 10
sleep 0.5
game_running || fail "Esc on the rules ended the game"

# The board takes its input again: one pair, then Esc ends the game.
$EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" pairs=1 >/dev/null
key_in "$board" Escape
wait_game_end 20
note "the game went on after the rules and ended with Esc"
