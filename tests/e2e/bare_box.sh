#!/usr/bin/env bash
# An X server with no window manager tells no window frames, as sway's
# XWayland does: a box over the board is drawn on the board, on its centre,
# with a caption of its own; a press beside it turns nothing; Esc closes
# it and the game goes on.
source "$(dirname "$0")/lib.sh" "$1"
start_xvfb
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null || fail "watching the preview"
geometry_of "$board"
read -r dx dy _ < <($EYES about "@$X,$Y" Escape caption) || fail "the about box"
awk -v x="$dx" -v y="$dy" 'BEGIN { exit !(x <= 3 && x >= -3 && y <= 3 && y >= -3) }' ||
  fail "the about box's centre is $dx,$dy off the board's"
[ "$(windows_named Тимпа | wc -l)" = 1 ] || fail "the about box was a window of its own"
note "the about box was drawn on the board's centre, with its caption, and closed with Esc"
$EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" pairs=1 >/dev/null || fail "playing after the box"
key_in "$board" Escape
wait_game_end 20
note "the game went on after the box and ended with Esc"
