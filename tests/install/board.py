#!/usr/bin/env python3
"""What the board's 36 tiles show, from screenshots of the board window.

  board.py pairs <window> <scale> <limit-s> <png>
      waits for the hold after the opening sweep: 36 tiles in 18 pairs of
      equal pictures; saves that screenshot.
  board.py colours <window> <limit-s> <png> <rrggbb>...
      waits until every tile shows one of the given solid colours, each on
      exactly two tiles; saves that screenshot.

Both poll screenshots until the deadline; on failure the last screenshot is
saved as <png> with -timeout before the extension.
"""
import subprocess
import sys
import time

BOARD_W, BOARD_H = 809, 597
TILE_W, TILE_H = 73, 121
TILES = 36
# Inside a face, clear of its edges and of the one-pixel seam left by the
# narrower face.
CROP = (10, 10, 62, 110)
# The centre of a face, where a fixture picture is one solid colour.
CENTRE = (26, 45, 47, 76)
# JPEG in the pack and scaling on the way to the tile shift a solid colour
# a little; the fixture colours are far further apart than this.
TOLERANCE = 40


def tile_origin(n, scale=1):
    r, c = divmod(n - 1, 9)
    return (16 + 88 * c) * scale, (16 + 136 * r) * scale


class Shot:
    def __init__(self, win, scale):
        self.scale = scale
        self.w, self.h = BOARD_W * scale, BOARD_H * scale
        self.data = subprocess.run(["import", "-silent", "-window", win, "-depth", "8", "rgb:-"],
                                   check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
        if len(self.data) != self.w * self.h * 3:
            raise SystemExit("FAIL: a screenshot of window %s has %d bytes, not %dx%d RGB"
                             % (win, len(self.data), self.w, self.h))

    def region(self, n, box):
        x0, y0 = tile_origin(n, self.scale)
        s, row = self.scale, self.w * 3
        return b"".join(self.data[(y0 + y) * row + (x0 + box[0] * s) * 3:(y0 + y) * row + (x0 + box[2] * s) * 3]
                        for y in range(box[1] * s, box[3] * s))

    def save(self, path):
        subprocess.run(["convert", "-size", "%dx%d" % (self.w, self.h), "-depth", "8", "rgb:-", path],
                       input=self.data, check=True)


def pixels(b):
    return [tuple(b[i:i + 3]) for i in range(0, len(b), 3)]


def solid(b):
    """The median colour of a region, or None when it is not one colour."""
    px = pixels(b)
    med = tuple(sorted(p[k] for p in px)[len(px) // 2] for k in range(3))
    near = sum(1 for p in px if max(abs(p[k] - med[k]) for k in range(3)) <= TOLERANCE)
    return med if near >= 0.95 * len(px) else None


def in_pairs(shot):
    groups = {}
    for n in range(1, TILES + 1):
        groups.setdefault(shot.region(n, CROP), []).append(n)
    if len(groups) == TILES // 2 and all(len(g) == 2 for g in groups.values()):
        return "18 pairs: %s" % sorted(tuple(g) for g in groups.values())
    return None


def in_colours(wanted):
    def test(shot):
        found = {c: [] for c in wanted}
        for n in range(1, TILES + 1):
            got = solid(shot.region(n, CENTRE))
            if got is None:
                return None
            near = [c for c in wanted if max(abs(got[k] - c[k]) for k in range(3)) <= TOLERANCE]
            if len(near) != 1:
                return None
            found[near[0]].append(n)
        if any(len(t) != 2 for t in found.values()):
            return None
        return "each colour on two tiles: %s" % " ".join(
            "%02x%02x%02x:%s" % (c + (t,)) for c, t in found.items())
    return test


def poll(win, scale, limit, path, test):
    deadline = time.monotonic() + limit
    while True:
        shot = Shot(win, scale)
        seen = test(shot)
        if seen:
            shot.save(path)
            print("# " + seen)
            return
        if time.monotonic() > deadline:
            shot.save(path.replace(".png", "-timeout.png"))
            raise SystemExit("FAIL: not seen within %ss; last screenshot %s"
                             % (limit, path.replace(".png", "-timeout.png")))
        time.sleep(0.05)


def main(argv):
    if len(argv) >= 5 and argv[0] == "pairs":
        poll(argv[1], int(argv[2]), float(argv[3]), argv[4], in_pairs)
    elif len(argv) >= 5 and argv[0] == "colours":
        wanted = [tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) for h in argv[4:]]
        poll(argv[1], 1, float(argv[2]), argv[3], in_colours(wanted))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
