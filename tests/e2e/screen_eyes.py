#!/usr/bin/env python3
"""The player's eyes where X knows no window of the game: a Wayland
compositor draws every window into one X window of its own, so the board,
its boxes and the result window are found by their pixels on the screen.

Usage: screen_eyes.py <command> [args]; see main() at the bottom.
"""
import os
import subprocess
import sys
import time

from eyes import BOARD_H, BOARD_W, Failure, Shot, geometry, log, on_screen, x_connection

RESULT_W, RESULT_H = 396, 216
# Board rows of the clock line, which changes every second.
CLOCK_ROWS = (555, 590)
# Off centre by more than this is not centred.
CENTRED = 3


def screen():
    return Shot("root", *geometry("root")[2:])


def changed_box(a, b, skip=None):
    """The bounding box (x0, y0, x1, y1) of the pixels in which two
    screenshots differ, leaving out the rectangle skip; None when none do."""
    w, h = a.w, a.h

    def differs(x, y):
        if skip and skip[0] <= x < skip[2] and skip[1] <= y < skip[3]:
            return False
        return a.pixel(x, y) != b.pixel(x, y)

    rows = []
    for y in range(h):
        if a.data[y * w * 3:(y + 1) * w * 3] == b.data[y * w * 3:(y + 1) * w * 3]:
            continue
        if not skip or not skip[1] <= y < skip[3] or any(differs(x, y) for x in range(w)):
            rows.append(y)
    if not rows:
        return None
    cols = {x for y in rows[::4] + [rows[-1]] for x in range(w) if differs(x, y)}
    return (min(cols), rows[0], max(cols) + 1, rows[-1] + 1)


def probe_box(sw, sh):
    """A square that any board on the screen covers, wherever it is placed:
    small enough to be looked at often."""
    cx, cy = sw - BOARD_W + (2 * BOARD_W - sw) // 2, sh - BOARD_H + (2 * BOARD_H - sh) // 2
    return cx - 40, cy - 40, 80, 80


def appear(ready, limit=30):
    """Watches the screen from before the game starts until its board has
    faded in and stood still for half a second; returns the board's place
    and the distinct brightness levels it went through, as seen in a square
    that the board covers wherever it goes."""
    first = screen()
    px, py, pw, ph = probe_box(first.w, first.h)
    x = x_connection()
    background = previous = x.image(x.root, px, py, pw, ph)
    open(ready, "w").close()
    levels = [sum(background) / len(background)]
    changed_at = began = None
    deadline = time.monotonic() + limit
    while True:
        now = time.monotonic()
        data = x.image(x.root, px, py, pw, ph)
        if data != previous:
            previous, changed_at = data, now
            began = began or now
            level = round(sum(data) / len(data), 1)
            if level != levels[-1]:
                levels.append(level)
        elif changed_at and now - changed_at >= 0.5:
            break
        if now > deadline:
            raise Failure("no board stood still within %ss" % limit)
        time.sleep(0.002)
    last = screen()
    # Across the middle of the square, the board's edges are drawn, not cut out.
    mx, my = px + pw // 2, py + ph // 2
    xs = [x for x in range(first.w) if first.pixel(x, my) != last.pixel(x, my)]
    ys = [y for y in range(first.h) if first.pixel(mx, y) != last.pixel(mx, y)]
    box = (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if xs and ys else None
    if not box or (box[2] - box[0], box[3] - box[1]) != (BOARD_W, BOARD_H):
        last.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "appear-fault.png"))
        raise Failure("what appeared on screen is %s, not a %dx%d board" % (box, BOARD_W, BOARD_H))
    log("board at %d,%d; the brightness of a square of it through the fade, in %.2fs: %s"
        % (box[0], box[1], changed_at - began, levels))
    return box[0], box[1], levels


class Picture:
    """A screenshot kept in a file, read as a Shot is."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE,
                              check=True).stdout.split()
        self.w, self.h = int(size[0]), int(size[1])
        self.data = rgb_of(path)

    def save(self, path):
        pass  # it is kept already


def keyless(where, colours):
    """Fails when any pixel of the screen ("-") or of a screenshot kept in a
    file has one of the colours."""
    s = screen() if where == "-" else Picture(where)
    for c in colours:
        pattern = bytes(c)
        at = s.data.find(pattern)
        while at >= 0 and at % 3:
            at = s.data.find(pattern, at + 1)
        if at >= 0:
            n = sum(1 for i in range(0, len(s.data), 3) if s.data[i:i + 3] == pattern)
            s.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "key-colour.png"))
            raise Failure("%d pixels of the key colour #%02x%02x%02x in %s, the first at %d,%d"
                          % (n, *c, "the screen" if where == "-" else where, (at // 3) % s.w, (at // 3) // s.w))


def about(board, key, limit=20):
    """Opens the about box from the version label, finds it on screen, and
    closes it with `key`; returns how far its centre is from the board's."""
    bx, by = on_screen(board)
    x = x_connection()
    x.move(bx + 740, by + 580)
    time.sleep(0.5)
    before = screen()
    skip = (bx, by + CLOCK_ROWS[0], bx + 130, by + CLOCK_ROWS[1])
    x.click(bx + 740, by + 580)
    deadline = time.monotonic() + limit
    box, last = None, None
    while True:
        s = screen()
        box = changed_box(before, s, skip)
        if box and box == last and box[2] - box[0] > 100:
            break
        last = box
        if time.monotonic() > deadline:
            raise Failure("no about box on screen within %ss" % limit)
        time.sleep(0.2)
    s.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "wayland-about-%s.png" % key))
    # The box is modal: a press on a tile beside it turns nothing.
    tile = (bx + 16, by + 16, 73, 121)
    untouched = x.image(x.root, *tile)
    x.click(bx + 52, by + 76)
    x.move(bx + 740, by + 580)  # the pointer back where it was, as weston draws it
    time.sleep(0.6)
    if x.image(x.root, *tile) != untouched:
        raise Failure("a tile changed on a press while the about box was open")
    dx = (box[0] + box[2]) / 2 - (bx + BOARD_W / 2)
    dy = (box[1] + box[3]) / 2 - (by + BOARD_H / 2)
    log("about box at %s, %dx%d; its centre %+.1f%+.1f of the board's" %
        (box[:2], box[2] - box[0], box[3] - box[1], dx, dy))
    subprocess.run(["xdotool", "key", key], check=True)
    while changed_box(before, screen(), skip):
        if time.monotonic() > deadline:
            raise Failure("the about box stays after %s" % key)
        time.sleep(0.2)
    return dx, dy


def rgb_of(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
    return out


def result(board, background, keys, limit=30):
    """Finds the result window by its background near the board's centre,
    once it has faded in; returns its place."""
    bx, by = on_screen(board)
    picture = rgb_of(background)
    samples = []
    for py in range(4, RESULT_H - 4, 9):
        for px in range(4, RESULT_W - 4, 11):
            i = (py * RESULT_W + px) * 3
            p = tuple(picture[i:i + 3])
            if p not in keys and p != (0, 0, 0):
                samples.append((px, py, p))
    # Where it goes on X11: its centre on the board's, as QRect::center() rounds.
    ex, ey = bx + (BOARD_W - 1) // 2 - RESULT_W // 2, by + (BOARD_H - 1) // 2 - RESULT_H // 2
    deadline = time.monotonic() + limit
    while True:
        s = screen()
        best = (0, None)
        for oy in range(-20, 21):
            for ox in range(-20, 21):
                hits = sum(1 for px, py, p in samples
                           if all(abs(a - b) <= 6 for a, b in zip(s.pixel(ex + ox + px, ey + oy + py), p)))
                if hits > best[0]:
                    best = (hits, (ex + ox, ey + oy))
        if best[0] >= 0.7 * len(samples):
            break
        if time.monotonic() > deadline:
            s.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "result-missing.png"))
            raise Failure("no result window near the board's centre within %ss (best match %d of %d)"
                          % (limit, best[0], len(samples)))
        time.sleep(0.2)
    rx, ry = best[1]
    s.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "wayland-result.png"))
    log("result window at %d,%d (%d of %d background points match); %+d%+d of its place on X11"
        % (rx, ry, best[0], len(samples), rx - ex, ry - ey))
    if abs(rx - ex) > CENTRED or abs(ry - ey) > CENTRED:
        raise Failure("the result window is %+d%+d off the board's centre" % (rx - ex, ry - ey))
    return rx, ry


def lit(x0, y0, colour):
    """Pixels near `colour` in the exit link at (x0, y0)."""
    s = screen()
    return sum(1 for py in range(y0 + 181, y0 + 200) for px in range(x0 + 112, x0 + 170)
               if all(abs(a - b) <= 12 for a, b in zip(s.pixel(px, py), colour)))


def hover(rx, ry, limit=10):
    """The exit link turns red under the mouse and yellow when it leaves."""
    x = x_connection()
    for at, colour in (((rx + 120, ry + 189), (255, 0, 0)), ((rx - 40, ry - 40), (255, 255, 0))):
        x.move(*at)
        deadline = time.monotonic() + limit
        while lit(rx, ry, colour) < 15:
            if time.monotonic() > deadline:
                raise Failure("the exit link is not %s with the mouse at %s" % (colour, at))
            time.sleep(0.1)
    log("the exit link turned red under the mouse and yellow again")


def chosen(rx, ry, colour, limit=10):
    """The exit link shows `colour` (the pointer is away from it)."""
    deadline = time.monotonic() + limit
    while lit(rx, ry, colour) < 15:
        if time.monotonic() > deadline:
            raise Failure("the exit link is not %s after the keys" % (colour,))
        time.sleep(0.1)


def colour(hexa):
    return tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))


def main(argv):
    cmd, args = argv[1], argv[2:]
    if cmd == "appear":  # appear <file>: creates the file once looking; prints the
        # board's place, "@X,Y", and how many levels it showed between none and all
        x, y, levels = appear(args[0])
        print("@%d,%d %d" % (x, y, len(levels) - 2))
    elif cmd == "keyless":  # keyless <file or -> RRGGBB...: no pixel of these colours
        # in the screenshot, or on the screen now
        keyless(args[0], [colour(c) for c in args[1:]])
    elif cmd == "about":  # about <board> <key>: prints the box's centre against the board's
        print("%.1f %.1f" % about(args[0], args[1]))
    elif cmd == "result":  # result <board> <background.bmp> RRGGBB...: prints "X Y"
        rx, ry = result(args[0], args[1], [colour(c) for c in args[2:]])
        hover(rx, ry)
        print(rx, ry)
    elif cmd == "exitlink":  # exitlink <X> <Y> RRGGBB: the exit link of the result
        # window at X,Y shows that colour
        chosen(int(args[0]), int(args[1]), colour(args[2]))
    else:
        raise SystemExit("unknown command " + cmd)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)
