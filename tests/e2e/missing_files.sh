#!/usr/bin/env bash
# Each file the board needs, taken away in turn: the player gets a box
# naming it, and after OK the game ends without touching the level flag.
source "$(dirname "$0")/lib.sh" "$1"
start_x

cases=(
  "blq.dll|Библиотека blq.dll не найдена"
  "blx.dll|Библиотека blx.dll не найдена"
  "lbf.me|Файл lbf.me не найден"
)
for c in "${cases[@]}"; do
  file=${c%%|*} want=${c#*|}
  note "without $file"
  printf true >"$E2E_GAME/lbf.me"
  rm "$E2E_GAME/$file"
  start_game
  box=$(wait_window Тимпа 30)
  geometry_of "$box"
  [ "$WIDTH x $HEIGHT" != "809 x 597" ] || fail "without $file the board came up instead of a box"
  [ "$(box_icon "$box")" = none ] || fail "without $file the box shows a stop icon"
  shot "no-${file%.*}" >/dev/null
  text=$(box_text "$box")
  [ "$text" = "$want" ] || fail "without $file the box says \"$text\", expected \"$want\""
  key_in "$box" Return
  wait_game_end 20
  if [ "$file" = lbf.me ]; then
    [ ! -e "$E2E_GAME/lbf.me" ] || fail "the game created lbf.me: \"$(flag)\""
  else
    expect_flag true "after the box for $file"
  fi
  [ -z "$(game_pids)" ] || fail "a copy of the game still runs after the box for $file"
  cp -a "$E2E_GAME_SRC/$file" "$E2E_GAME/$file"
done
note "each missing file named in its own box; the game ended after OK"
