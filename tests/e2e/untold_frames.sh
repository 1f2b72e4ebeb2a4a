#!/usr/bin/env bash
# A window manager that lists _NET_FRAME_EXTENTS but sets it on no window
# and draws no frame (compiz without its decorator): the first box, a window
# of its own, draws its own caption once a short wait has passed without a
# frame told; the next one is drawn on the board, on its centre, with its
# caption, as with no window manager.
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
for box in first second; do
  read -r dx dy _ < <($EYES about "@$X,$Y" Escape caption) || fail "the $box about box"
  # The board stands on the screen's centre: so does a box of its own.
  awk -v x="$dx" -v y="$dy" 'BEGIN { exit !(x <= 3 && x >= -3 && y <= 3 && y >= -3) }' ||
    fail "the $box about box's centre is $dx,$dy off the board's"
  note "the $box about box showed its caption on the board's centre and closed with Esc"
done
key_in "$board" Escape
wait_game_end 20
note "Esc ended the game"
