#!/usr/bin/env bash
# A click on the version label during play shows the about box; Return or
# Esc closes it, and the game goes on as before.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null

for key in Return Escape; do
  click_in "$board" 740 580
  box=$(wait_window Тимпа 20 "$board")
  [ "$(box_icon "$box")" = none ] || fail "the about box shows a stop icon"
  [ "$key" = Return ] && shot about-box >/dev/null
  text=$(box_text "$box")
  case "$text" in
    "Игра для тренировки зрительной памяти"$'\n'"Версия 1.1"$'\n'*) ;;
    *) fail "the about box says: $text" ;;
  esac
  key_in "$box" "$key"
  wait_window_gone "$box" 10
  sleep 0.5
  game_running || fail "$key on the about box ended the game"
  note "about box closed with $key"
done

# The board still plays: one pair found.
$EYES play "$board" "$E2E_TEST" state="$E2E_ROOT/seen" pairs=1 >/dev/null
key_in "$board" Escape
wait_game_end 20
note "the game went on after the about box and ended with Esc"
