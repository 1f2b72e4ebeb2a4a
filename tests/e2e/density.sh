#!/usr/bin/env bash
# A 2560 x 1600 screen at Qt's scale factors 2 and 1.5: every face of the
# preview is drawn at the screen's own pixels, not in doubled or repeated
# ones, so as many 2 x 2 blocks are of one colour on a grid aligned to the
# window as on one shifted by a pixel, and at 2 the result window that ends
# a game is the pack's picture for that screen. At factor 1 the board shows
# the pack's pictures exactly as they are, as it always did.
source "$(dirname "$0")/lib.sh" "$1"

# The board's own pixels, as raw RGB in $2: the window alone, for speed (a
# shot of the whole screen takes seconds on a busy machine); $3 names the
# last one kept as a screenshot.
board_rgb() {
  local win=$1 out=$2 X Y WIDTH HEIGHT
  geometry_of "$win"
  import -silent -window "$win" -depth 8 "rgb:$out"
  convert -size "${WIDTH}x${HEIGHT}" -depth 8 "rgb:$out" "$E2E_SHOTS/$E2E_TEST-$3.png" 2>/dev/null &
  BW=$WIDTH BH=$HEIGHT
}

measure() {
  $SCREEN_PY - "$@" <<'PY'
"""faces <rgb> <w> <h> <factor>: each face's one-colour 2x2 blocks on an
aligned and a shifted grid; faceup <rgb> <w> <h> <factor>: exit 0 when all
36 tiles show a face; plain <rgb> <w> <h> <bg.rgb> <back.rgb>: the board at
1 is the pack's background and back, pixel for pixel."""
import sys

TILE_W, TILE_H = 73, 121
# Inside a face-up tile's mirrored face (x+1..x+71), clear of its edges.
CROP_X0, CROP_X1, CROP_Y0, CROP_Y1 = 10, 62, 10, 110


def tile_origin(n):
    r, c = divmod(n - 1, 9)
    return 16 + 88 * c, 16 + 136 * r


class Shot:
    def __init__(self, path, w, h):
        self.w, self.h = w, h
        with open(path, "rb") as f:
            self.data = f.read()
        if len(self.data) != w * h * 3:
            raise SystemExit("%s: %d bytes, not %dx%d RGB" % (path, len(self.data), w, h))

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return self.data[i:i + 3]


def alike(a, b):
    return abs(a[0] - b[0]) <= 2 and abs(a[1] - b[1]) <= 2 and abs(a[2] - b[2]) <= 2


def blocks(shot, x0, y0, x1, y1, shift):
    """The share (0..100) of one-colour 2x2 blocks of a grid from x0 + shift,
    y0 + shift. One colour within 2 levels a channel: a JPEG's 8 x 8 blocks
    begin at even pixels, and their faint seams alone would favour the
    aligned grid by some 6 points; doubled pixels differ by nothing at all."""
    same = total = 0
    for y in range(y0 + shift, y1 - 1, 2):
        for x in range(x0 + shift, x1 - 1, 2):
            c = shot.px(x, y)
            total += 1
            same += alike(c, shot.px(x + 1, y)) and alike(c, shot.px(x, y + 1)) and alike(c, shot.px(x + 1, y + 1))
    return 100.0 * same / max(total, 1)


def brightness(shot, n, f, columns=None):
    x, y = tile_origin(n)
    total = count = 0
    for yy in range(int(y * f), int((y + TILE_H) * f), 8):
        for xx in columns or range(int((x + 1) * f), int((x + 72) * f), 8):
            total += sum(shot.px(xx, yy))
            count += 3
    return total / count


def face_up(shot, n, f):
    """Light all over and at both edges of its cell: a card face fully turned up."""
    x = tile_origin(n)[0]
    return (brightness(shot, n, f) >= 150 and brightness(shot, n, f, [int((x + 3) * f)]) >= 150
            and brightness(shot, n, f, [int((x + 69) * f)]) >= 150)


cmd = sys.argv[1]
shot = Shot(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
if cmd == "backs":
    f = float(sys.argv[5])
    sys.exit(0 if all(brightness(shot, n, f) < 150 for n in range(1, 37)) else 1)
if cmd == "seen":
    # Which tiles shot argv[2] shows face up, each the first time, as lines
    # "<tile> <shot>" added to file argv[6]; exit 0 once every tile has been.
    f, seen_file = float(sys.argv[5]), sys.argv[6]
    seen = {int(l.split()[0]) for l in open(seen_file)} if __import__("os").path.exists(seen_file) else set()
    with open(seen_file, "a") as out:
        for n in range(1, 37):
            if n not in seen and face_up(shot, n, f):
                out.write("%d %s\n" % (n, sys.argv[2]))
                seen.add(n)
    sys.exit(0 if len(seen) == 36 else 1)
if cmd == "faces":
    # Each tile in the shot that showed it face up (the lines of argv[6]).
    f = float(sys.argv[5])
    even = lambda v: int(v * f) // 2 * 2  # even window pixels begin the aligned grid
    shots = {}
    for line in open(sys.argv[6]):
        n, path = line.split()
        shot = shots.setdefault(path, Shot(path, shot.w, shot.h))
        x, y = tile_origin(int(n))
        box = even(x + CROP_X0), even(y + CROP_Y0), int((x + CROP_X1) * f), int((y + CROP_Y1) * f)
        aligned, shifted = blocks(shot, *box, 0), blocks(shot, *box, 1)
        print("tile %s: %.1f %% aligned, %.1f %% shifted, %.1f points apart"
              % (n, aligned, shifted, abs(aligned - shifted)))
    sys.exit(0)
if cmd == "backdrop":
    # The result window at factor 2 is the pack's backdrop for that screen,
    # pixel for pixel, in its frame (inside it the texts lie): every pixel
    # but those of a 2 x 2 block that the outline may cut (one with the key
    # colour or pure black in it).
    dense = Shot(sys.argv[5], shot.w, shot.h)
    key = dense.px(10, shot.h - 10)
    cut = lambda x, y: any(dense.px(x & ~1 | dx, y & ~1 | dy) in (key, b"\0\0\0") for dx in (0, 1) for dy in (0, 1))
    inner = (40, 28, shot.w - 40, shot.h - 28)
    compared = differ = 0
    for y in range(shot.h):
        for x in range(shot.w):
            if inner[0] <= x < inner[2] and inner[1] <= y < inner[3] or cut(x, y):
                continue
            compared += 1
            differ += shot.px(x, y) != dense.px(x, y)
    print("frame pixels unlike the pack's backdrop at twice the size: %d of %d" % (differ, compared))
    sys.exit(0 if differ == 0 and compared > 20000 else 1)
# plain
bg, back = Shot(sys.argv[5], 809, 597), Shot(sys.argv[6], TILE_W, TILE_H)
key = bg.px(5, 597 - 5)
tile = bytearray(809 * 597)
bad_tiles = 0
for n in range(1, 37):
    cx, cy = tile_origin(n)
    for y in range(TILE_H):
        tile[(cy + y) * 809 + cx:(cy + y) * 809 + cx + TILE_W] = b"\1" * TILE_W
        bad_tiles += sum(shot.px(cx + x, cy + y) != back.px(x, y) for x in range(TILE_W))
bad_bg = 0
for y in range(550):  # above the labels' strip
    for x in range(809):
        if not tile[y * 809 + x] and bg.px(x, y) != key:
            bad_bg += shot.px(x, y) != bg.px(x, y)
print("background pixels unlike the pack's: %d; tile pixels unlike its back: %d" % (bad_bg, bad_tiles))
sys.exit(0 if bad_bg == 0 and bad_tiles == 0 else 1)
PY
}

# Measures every face as the preview shows it, each in the first shot that
# has it face up, within $2 s; the lines go to $E2E_ROOT/faces-$3.txt.
measure_faces() {
  local win=$1 limit=$2 factor=$3 start=$SECONDS i=0 seen="$E2E_ROOT/seen-$3.txt"
  rm -f "$seen"
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    i=$((i + 1))
    board_rgb "$win" "$E2E_ROOT/board-$factor-$i.rgb" "x$factor-preview"
    if measure seen "$E2E_ROOT/board-$factor-$i.rgb" "$BW" "$BH" "$factor" "$seen"; then
      measure faces "$E2E_ROOT/board-$factor-$i.rgb" "$BW" "$BH" "$factor" "$seen" >"$E2E_ROOT/faces-$factor.txt"
      return 0
    fi
  done
  fail "at factor $factor only $(wc -l <"$seen" 2>/dev/null || echo 0) of 36 faces were seen face up in ${limit}s"
}

# Waits up to $2 s for every tile to show its back after the preview.
wait_backs() {
  local win=$1 limit=$2 start=$SECONDS seen_face=""
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    board_rgb "$win" "$E2E_ROOT/board.rgb" "x1-play"
    if measure backs "$E2E_ROOT/board.rgb" "$BW" "$BH" 1; then
      [ -n "$seen_face" ] && return 0
    else
      seen_face=1
    fi
  done
  fail "the preview did not end within ${limit}s at factor 1"
}

# The screen of a laptop scaled by 2.
start_x 2560x1600
for factor in 2 1.5; do
  export QT_SCALE_FACTOR=$factor
  start_game
  board=$(wait_window Тимпа 30)
  geometry_of "$board"
  want_w=$(awk -v f="$factor" 'BEGIN { printf "%d", 809 * f + 0.5 }')
  [ $((WIDTH - want_w)) -ge -1 ] && [ $((WIDTH - want_w)) -le 1 ] ||
    fail "at factor $factor the board is $WIDTH wide, not $want_w"
  measure_faces "$board" 40 "$factor"
  worst=$(awk '{ if ($(NF - 2) > w) w = $(NF - 2) } END { print w + 0 }' "$E2E_ROOT/faces-$factor.txt")
  note "factor $factor: one-colour blocks differ by at most $worst points between the grids"
  awk -v w="$worst" 'BEGIN { exit !(w <= 10) }' || {
    cat "$E2E_ROOT/faces-$factor.txt" >&2
    fail "at factor $factor a face is drawn in blocks: the grids differ by $worst points"
  }
  kill "$GAME_PID"
  wait_game_end 20
done

$SCREEN_PY - "$E2E_GAME/blq.dll" "$E2E_ROOT" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = {n.lower(): n for n in z.namelist()}
assert "rcdata/r001@2x" in names, "the built pack has no pictures at twice the size"
for entry, out in (("bitmap/backfon1", "backfon1.bmp"), ("rcdata/rub", "rub.jpg"),
                   ("bitmap/backfon2@2x", "backfon2x2.bmp")):
    open(sys.argv[2] + "/" + out, "wb").write(z.read(names[entry]))
PY
convert "$E2E_ROOT/backfon1.bmp" -depth 8 "rgb:$E2E_ROOT/backfon1.rgb"
convert "$E2E_ROOT/rub.jpg" -depth 8 "rgb:$E2E_ROOT/rub.rgb"
convert "$E2E_ROOT/backfon2x2.bmp" -depth 8 "rgb:$E2E_ROOT/backfon2x2.rgb"

# A whole game at factor 2 brings the result window drawn from its own
# pictures at that size.
export QT_SCALE_FACTOR=2
start_game
board=$(wait_window Тимпа 30)
$EYES play "$board" x2 noresult scale=2 >/dev/null || fail "playing the game at factor 2"
result=$(wait_window Результат 20)
sleep 1.5  # its fade-in
board_rgb "$result" "$E2E_ROOT/result.rgb" "x2-result"
[ "$BW x $BH" = "792 x 432" ] || fail "at factor 2 the result window is ${BW}x$BH"
measure backdrop "$E2E_ROOT/result.rgb" "$BW" "$BH" "$E2E_ROOT/backfon2x2.rgb" ||
  fail "at factor 2 the result window is not drawn from the pack's backdrop at that size"
note "factor 2: the result window's frame is the pack's backdrop at twice the size, pixel for pixel"
kill "$GAME_PID"
wait_game_end 20
unset QT_SCALE_FACTOR

# At factor 1 the pictures come from the pack's plain entries, unsmoothed,
# though the pack has them at twice the size too.
start_game
board=$(wait_window Тимпа 30)
geometry_of "$board"
[ "$WIDTH x $HEIGHT" = "809 x 597" ] || fail "at factor 1 the board is ${WIDTH}x$HEIGHT"
wait_backs "$board" 40
# A shot may catch the last tile still turning (dark enough to pass for a
# back); the board is still after that, so the next shots must match.
plain_at=$SECONDS
until measure plain "$E2E_ROOT/board.rgb" "$BW" "$BH" "$E2E_ROOT/backfon1.rgb" "$E2E_ROOT/rub.rgb"; do
  [ $((SECONDS - plain_at)) -lt 10 ] || fail "at factor 1 the board is not the pack's plain pictures"
  sleep 0.3
  board_rgb "$board" "$E2E_ROOT/board.rgb" "x1-play"
done
key_in "$board" Escape
wait_game_end 20
note "factor 1: the background and every back are the pack's own pixels"
