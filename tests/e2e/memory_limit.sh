#!/usr/bin/env bash
# The game under a limit on its address space, of 560 MB and of 350 MB, as
# a shell's ulimit -v sets it: Qt draws the board on worker threads it must
# be able to start, and the board froze when it could not. The game is
# played through the preview until Esc ends it; a frozen board takes no key.
source "$(dirname "$0")/lib.sh" "$1"
start_x

for limit in 573440 358400; do
  (cd "$E2E_GAME" && ulimit -v "$limit" && exec ./timpa) >"$E2E_ROOT/game.log" 2>&1 &
  GAME_PID=$!
  win=$(wait_window_of "$GAME_PID" Тимпа 60)
  # Esc counts only once the preview is over; until then it is ignored.
  for _ in $(seq 120); do
    game_running || break
    key_in "$win" Escape
    sleep 1
  done
  game_running && fail "under ulimit -v $limit the game took no Esc in two minutes: $(cat "$E2E_ROOT/game.log")"
  wait "$GAME_PID" 2>/dev/null || true
  ! grep -q "Thread creation error" "$E2E_ROOT/game.log" || fail "under ulimit -v $limit: $(cat "$E2E_ROOT/game.log")"
  [ "$(flag)" = false ] || fail "Esc wrote \"$(flag)\""
  note "under ulimit -v $limit KB the game played its preview and Esc ended it"
  GAME_PID=""
done
