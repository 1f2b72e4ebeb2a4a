#!/usr/bin/env bash
# The record of a game as a player meets it: the options answer as the
# desktop expects, one whole game leaves one line in results.csv, and
# "timpa --progress" then shows exactly one dot, in the first level's colour.
source "$(dirname "$0")/lib.sh" "$1"

note "options"
cd "$E2E_GAME"
./timpa --help >"$E2E_ROOT/help" || fail "--help exited with $?"
grep -q -- "--progress" "$E2E_ROOT/help" || fail "--help does not name --progress"
[ "$(./timpa --version)" = "timpa 1.1" ] || fail "--version printed \"$(./timpa --version)\""
rc=0
./timpa --no-such-thing >"$E2E_ROOT/out" 2>"$E2E_ROOT/err" || rc=$?
[ "$rc" -eq 2 ] || fail "an unknown option exited with $rc, expected 2"
[ ! -s "$E2E_ROOT/out" ] || fail "an unknown option printed to stdout: $(cat "$E2E_ROOT/out")"
grep -q "Использование: timpa" "$E2E_ROOT/err" || fail "no usage on stderr: $(cat "$E2E_ROOT/err")"
cd - >/dev/null

start_x
note "one game"
start_game
board=$(wait_window Тимпа 30)
out=$($EYES play "$board" "$E2E_TEST")
note "played: $out"
clicks=${out#clicks=}
clicks=${clicks%% *}
result=$(wait_window Результат 10)
click_in "$result" 127 188
wait_game_end 20

[ -f "$E2E_GAME/results.csv" ] || fail "no results.csv after a whole game"
lines=$(wc -l <"$E2E_GAME/results.csv")
[ "$lines" -eq 2 ] || fail "results.csv has $lines lines, expected the header and one game: $(cat "$E2E_GAME/results.csv")"
record=$(tail -n1 "$E2E_GAME/results.csv")
note "record: $record"
# The stamp with its offset, level 1, the turns the player made, all 18 pairs.
grep -Eq "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},1,[0-9]+,$clicks,18,[0-9]+,\"" \
  <<<"$record" || fail "the record does not hold this game's figures ($clicks turns)"

note "the progress window"
(cd "$E2E_GAME" && exec ./timpa --progress) >>"$E2E_ROOT/game.log" 2>&1 &
GAME_PID=$!
win=$(wait_window_of "$GAME_PID" "Мой прогресс" 20)
sleep 1  # its first frame
shot window >/dev/null
# Yellow blobs inside the plot (64, 74)-(534, 404): one game, one dot.
dots=$($SCREEN_PY - "$win" "$E2E_DIR" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import eyes
w, h = eyes.geometry(sys.argv[1])[2:]
s = eyes.Shot(sys.argv[1], w, h)
def yellow(x, y):
    r, g, b = s.pixel(x, y)
    return r > 160 and g > 160 and b < 110
seen, blobs = set(), []
for y in range(76, 402):
    for x in range(66, 532):
        if (x, y) in seen or not yellow(x, y):
            continue
        stack, size = [(x, y)], 0
        seen.add((x, y))
        while stack:
            px, py = stack.pop()
            size += 1
            for q in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                if q not in seen and 66 <= q[0] < 532 and 76 <= q[1] < 402 and yellow(*q):
                    seen.add(q)
                    stack.append(q)
        blobs.append(size)
print(len(blobs), *blobs)
PY
)
note "dots in the plot (count, sizes): $dots"
[ "${dots%% *}" = 1 ] || fail "the progress window shows \"$dots\" yellow dots, expected one"
key_in "$win" Escape
wait_game_end 10
note "Esc closed it"
