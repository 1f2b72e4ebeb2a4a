#!/usr/bin/env bash
# The installed game on a high-density screen, told by QT_SCALE_FACTOR=2
# through the launcher: the board is twice its size, and its tiles sit
# where twice the board's own layout puts them, showing 18 pairs in the hold.
source "$(dirname "$0")/lib.sh" "$1"
need Xvfb openbox xdotool wmctrl xwininfo xdpyinfo import convert
install_to "$ROOT/prefix"
start_x 1700x1300
export HOME="$ROOT/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"

QT_SCALE_FACTOR=2 start_launcher "$PREFIX/games/timpa"
win=$(wait_board 1618 1194 30)
board pairs "$win" 2 40 "$SHOTS/$INSTALL_TEST-board.png"
note "the board at twice its size: $SHOTS/$INSTALL_TEST-board.png"
