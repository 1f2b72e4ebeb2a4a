#!/usr/bin/env bash
# Scale factors no screen has, as a player's environment may carry them:
# the board still opens at its own size, with one line on stderr saying the
# factor was not taken.
source "$(dirname "$0")/lib.sh" "$1"
start_x

for setting in QT_SCALE_FACTOR=nan QT_SCALE_FACTOR=inf QT_SCALE_FACTOR=0 QT_SCALE_FACTOR=1e-300 \
               QT_SCALE_FACTOR=-1 QT_SCALE_FACTOR=100 QT_SCREEN_SCALE_FACTORS=9999 QT_FONT_DPI=100000; do
  : >"$E2E_ROOT/err"
  (cd "$E2E_GAME" && exec env "$setting" ./timpa) >/dev/null 2>"$E2E_ROOT/err" &
  GAME_PID=$!
  win=$(wait_window_of "$GAME_PID" Тимпа 60)
  geometry_of "$win"
  [ "${WIDTH}x$HEIGHT" = 809x597 ] || fail "$setting: the board is ${WIDTH}x$HEIGHT"
  lines=$(grep -c "^timpa: ${setting%%=*}=" "$E2E_ROOT/err" || true)
  [ "$lines" -eq 1 ] || fail "$setting: $lines lines about it: $(cat "$E2E_ROOT/err")"
  note "$setting: a board of ${WIDTH}x$HEIGHT; $(grep "^timpa: " "$E2E_ROOT/err")"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
done
