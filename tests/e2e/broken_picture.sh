#!/usr/bin/env bash
# A face picture that cannot be decoded: when its tile first turns up the
# player gets one error box with a stop icon naming it; after OK the start
# sequence goes on and the game can be played and left as usual.
source "$(dirname "$0")/lib.sh" "$1"
start_x
printf true >"$E2E_GAME/lbf.me"
$EYES damage "$E2E_GAME/blx.dll" RCDATA/R005 700
start_game
board=$(wait_window Тимпа 30)
box=$(wait_window Тимпа 60 "$board")
[ "$(box_icon "$box")" = stop ] || fail "the error box has no stop icon"
shot error-box >/dev/null
text=$(box_text "$box")
case "$text" in
  "Не удалось прочитать картинку R005"*) note "error box: $text" ;;
  *) fail "the error box says: $text" ;;
esac
key_in "$box" Return
wait_window_gone "$box" 10

# Esc is ignored until the sequence has run; it then ends the game. No
# second box may come on the way: both tiles share the one picture.
for _ in $(seq 120); do
  game_running || break
  extra=$(windows_named Тимпа | grep -vx "$board" || true)
  [ -z "$extra" ] || { shot second-box >/dev/null; fail "a second box came up"; }
  key_in "$board" Escape
  sleep 0.5
done
wait_game_end 20
expect_flag false "Esc after the error"
note "one error box; after OK the game went on and Esc ended it"
