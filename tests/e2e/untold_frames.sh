#!/usr/bin/env bash
# A window manager that lists _NET_FRAME_EXTENTS but sets it on no window
# and draws no frame (compiz without its decorator): after a short wait the
# game takes its frames as untold, and the about box is drawn on the board,
# on its centre, with a caption of its own, as with no window manager.
source "$(dirname "$0")/lib.sh" "$1"
start_xvfb
SERVER_NAME=listing_wm
spawn listing_wm "$SCREEN_PY" "$E2E_DIR/listing_wm.py" "$SERVERS_ROOT/wm-ready"
await 20 "the listing window manager did not start" test -s "$SERVERS_ROOT/wm-ready"
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null || fail "watching the preview"
[ -z "$(xprop -id "$board" _NET_FRAME_EXTENTS | grep -F '=')" ] || fail "the board was given frame extents"
geometry_of "$board"
read -r dx dy _ < <($EYES about "@$X,$Y" Escape caption) || fail "the about box"
awk -v x="$dx" -v y="$dy" 'BEGIN { exit !(x <= 3 && x >= -3 && y <= 3 && y >= -3) }' ||
  fail "the about box's centre is $dx,$dy off the board's"
[ "$(windows_named Тимпа | wc -l)" = 1 ] || fail "the about box was a window of its own"
note "the about box was drawn on the board's centre, with its caption, and closed with Esc"
key_in "$board" Escape
wait_game_end 20
note "Esc ended the game"
