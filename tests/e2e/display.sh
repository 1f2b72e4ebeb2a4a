#!/usr/bin/env bash
# Where the windows go when the display is not what it seems: a Wayland
# socket that takes the connection and never answers, no display at all,
# and help text that cannot be written. The game, --progress and --rules
# each fall back to a working X display, or end with status 1 and one line
# naming what is missing, never waiting for ever and never aborting.
source "$(dirname "$0")/lib.sh" "$1"
start_x

# A Wayland socket of a compositor that hangs: it takes every connection
# and says nothing.
rt="$E2E_ROOT/run"
mkdir -p "$rt" && chmod 700 "$rt"
"$SCREEN_PY" - "$rt/wayland-0" "$E2E_ROOT/silent.ready" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(16)
open(sys.argv[2], "w").close()
held = []
while True:
    held.append(s.accept()[0])
PY
E2E_PIDS+=($!)
await 20 "the silent socket did not start" test -e "$E2E_ROOT/silent.ready"

# Runs the game with option $1 (or none) in env $2...; RC and OUT after.
run_game() {
  local option=$1
  shift
  set +e
  (cd "$E2E_GAME" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" ./timpa $option) \
    >"$E2E_ROOT/out" 2>"$E2E_ROOT/err"
  RC=$?
  set -e
  OUT=$(cat "$E2E_ROOT/err")
}

# A Wayland session whose socket hangs, and a working DISPLAY: each window
# opens on X11.
for option in "" --progress --rules; do
  title=Тимпа
  [ "$option" = --progress ] && title="Мой прогресс"
  [ "$option" = --rules ] && title=Правила
  (cd "$E2E_GAME" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland \
    XDG_RUNTIME_DIR="$rt" ./timpa $option) >>"$E2E_ROOT/game.log" 2>&1 &
  GAME_PID=$!
  win=$(wait_window_of "$GAME_PID" "$title" 90)
  note "${option:-the game} on X11 beside a silent Wayland socket: window $win"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
done

# Nowhere to show a window: status 1 and one line, as fast as Qt is.
expect_one_line() {
  local what=$1 want=$2
  [ "$RC" -eq 1 ] || fail "$what: exit status $RC, not 1: $OUT"
  [ "$(wc -l <<<"$OUT")" -eq 1 ] || fail "$what: not one line: $OUT"
  grep -q -- "$want" <<<"$OUT" || fail "$what: no \"$want\" in: $OUT"
  ! grep -qi "reinstall" <<<"$OUT" || fail "$what: Qt's text: $OUT"
  note "$what: $OUT"
}
for option in "" --progress --rules; do
  run_game "$option" -u DISPLAY
  expect_one_line "${option:-the game} with no display" "не заданы ни DISPLAY"
  run_game "$option" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$rt/wayland-0"
  expect_one_line "${option:-the game} on a silent Wayland socket" "Wayland: сервер у «$rt/wayland-0» не ответил"
done
run_game "" QT_QPA_PLATFORM=xcb DISPLAY=:64999
expect_one_line "the game on an X display no server serves" "X11: нет сервера дисплея «:64999»"

# An X server that answers and refuses the connection, as one does to a
# client without its cookie: Qt's own failure ends the run the same way,
# after Qt's words on it, and without its abort.
"$SCREEN_PY" - 64998 "$E2E_ROOT/refusing.ready" <<'PY' &
import socket, struct, sys, threading
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
s.listen(8)
open(sys.argv[2], "w").close()
reason = b"No protocol specified\n"
pad = (4 - len(reason) % 4) % 4
refusal = struct.pack("<BBHHH", 0, len(reason), 11, 0, (len(reason) + pad) // 4) + reason + b"\0" * pad
def refuse(c):
    c.recv(4096)
    c.sendall(refusal)
    c.close()
while True:
    threading.Thread(target=refuse, args=(s.accept()[0],), daemon=True).start()
PY
E2E_PIDS+=($!)
await 20 "the refusing X server did not start" test -e "$E2E_ROOT/refusing.ready"
run_game "" DISPLAY=:64998
[ "$RC" -eq 1 ] || fail "a refusing X server: exit status $RC, not 1: $OUT"
grep -q "X-сервер дисплея «:64998» не принял подключение" <<<"$OUT" || fail "a refusing X server: $OUT"
! grep -qi "reinstall" <<<"$OUT" || fail "a refusing X server: Qt's text: $OUT"
note "a refusing X server: $(tail -n1 <<<"$OUT")"

# Help and the version are the run's whole work: when they cannot be
# written, the run failed.
for option in --help --version; do
  set +e
  "$E2E_GAME/timpa" $option >/dev/full 2>"$E2E_ROOT/err"
  RC=$?
  set -e
  [ "$RC" -eq 1 ] || fail "$option >/dev/full: exit status $RC, not 1"
  grep -q "не удалось вывести" "$E2E_ROOT/err" || fail "$option >/dev/full said: $(cat "$E2E_ROOT/err")"
  "$E2E_GAME/timpa" $option >"$E2E_ROOT/out" || fail "$option to a file: exit status $?"
  [ -s "$E2E_ROOT/out" ] || fail "$option wrote nothing"
done
note "--help and --version to a full disk: status 1"
