#!/usr/bin/env bash
# The window manager asks the board to close, during the preview and during
# play: the board goes, the game ends, and the level flag stays as it was.
source "$(dirname "$0")/lib.sh" "$1"
start_x

for moment in preview play; do
  note "close request during the $moment"
  printf true >"$E2E_GAME/lbf.me"
  start_game
  board=$(wait_window Тимпа 30)
  if [ "$moment" = preview ]; then
    sleep 3
  else
    $EYES preview "$board" "$E2E_TEST-$moment" >/dev/null
    click_in "$board" 52 76  # tile 1 turns up and waits for a second tile
    sleep 0.3
  fi
  wmctrl -ic "$board"
  wait_window_gone "$board" 10
  # The process ends with the fade, in the preview too: nothing runs on unseen.
  wait_game_end 10
  expect_flag true "after the close request during the $moment"
done
note "a close request ended the game both times; lbf.me unchanged"
