#!/usr/bin/env python3
"""Looking at the screen and touching it, for the end-to-end and install
tests: one connection to the X server in process (Debian's python3-xlib), so
a look or a click costs no new process (on a loaded machine a spawned tool
can take longer than the game waits for a second tile); screenshots of a
window or of the whole screen; where windows are, their frames and their
opacity; the clipboard; the pointer. Where X knows no window of the game (a
Wayland compositor draws them all into one X window of its own) the board,
its boxes and the result window are found by their pixels.

Usage as a program: screen.py composited — succeeds when a compositing
manager owns the screen; screen.py settled — when the screen stands still.
"""
import hashlib
import os
import subprocess
import sys
import time

from Xlib import X, Xatom, display, error
from Xlib.ext import damage, xtest

BOARD_W, BOARD_H = 809, 597
TILE_W, TILE_H = 73, 121
TILES = 36
RESULT_W, RESULT_H = 396, 216
# Board rows of the clock line, which changes every second.
CLOCK_ROWS = (555, 590)
# Off centre by more than this is not centred.
CENTRED = 3


class Failure(Exception):
    pass


class NotMeasured(Failure):
    """What the test looks for happened faster than it could look (a loaded
    machine): neither a pass nor a failure. Programs exit with NOT_MEASURED."""


NOT_MEASURED = 77  # CTest's skip code, set as SKIP_RETURN_CODE


def log(msg):
    print("# " + msg, file=sys.stderr, flush=True)


def run(*args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout


def shots_dir():
    return os.environ.get("E2E_SHOTS", ".")


def shots_name():
    """What the screenshots of this test are named after."""
    return os.environ.get("E2E_TEST", "screen")


def tile_origin(n, scale=1):
    r, c = divmod(n - 1, 9)
    return (16 + 88 * c) * scale, (16 + 136 * r) * scale


def tile_centre(n):
    x, y = tile_origin(n)
    return x + TILE_W // 2, y + TILE_H // 2


# --------------------------------------------------------------- the server

class XServer:
    """The X server of DISPLAY (Xvfb runs without authorisation)."""

    def __init__(self, name=None):
        try:
            self.d = display.Display(name)
        except Exception as e:
            raise Failure("no X server on %s (%s)" % (name or os.environ.get("DISPLAY"), e))
        self.root = self.d.screen().root
        self.atoms = {}
        self.events = []  # events read while waiting for another

    def window(self, win):
        return self.root if win == "root" else self.d.create_resource_object("window", int(str(win), 0))

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def image(self, win, x, y, w, h):
        """The pixels of an area of a window (or the root) as RGB bytes."""
        try:
            r = self.window(win).get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        except error.XError as e:
            raise Failure("cannot read the pixels of window %s (%s)" % (win, e))
        data = r.data
        if len(data) != w * h * 4:
            raise Failure("cannot read a depth-%d image" % r.depth)
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return bytes(rgb)

    def move(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        xtest.fake_input(self.d, X.MotionNotify, root=self.root, x=x, y=y)
        self.d.sync()

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) on the screen and clicks there."""
        xtest.fake_input(self.d, X.MotionNotify, root=self.root, x=x, y=y)
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    def geometry(self, win):
        """x, y, width, height of a window's inside on the screen."""
        w = self.window(win)
        try:
            g = w.get_geometry()
            at = self.root.translate_coords(w, 0, 0) if win != "root" else None
        except error.XError as e:
            raise Failure("no window %s (%s)" % (win, e))
        return (at.x if at else 0, at.y if at else 0, g.width, g.height)

    def frame(self, win):
        """x, y, width, height of what the window manager shows of a window:
        its frame (the ancestor just below the root), or the window itself."""
        w = self.window(win)
        try:
            while True:
                parent = w.query_tree().parent
                if parent.id in (self.root.id, 0):
                    break
                w = parent
        except error.XError as e:
            raise Failure("no window %s (%s)" % (win, e))
        return self.geometry(w.id)

    def property(self, win, name, kind=X.AnyPropertyType):
        """A property's values; None when unset, "gone" with the window."""
        try:
            p = self.window(win).get_full_property(self.atom(name), kind)
        except error.XError:
            return "gone"
        return None if p is None else p.value

    def opacity(self, win):
        """The window's opacity as the window manager sees it (0..255; None
        when unset, which is opaque; "gone" when the window is)."""
        v = self.property(win, "_NET_WM_WINDOW_OPACITY", Xatom.CARDINAL)
        if isinstance(v, str):
            return v
        if v is None or not len(v):
            return None
        return round((v[0] & 0xFFFFFFFF) / 0xFFFFFFFF * 255)

    def title(self, win):
        v = self.property(win, "_NET_WM_NAME")
        if v in (None, "gone"):
            v = self.property(win, "WM_NAME")
        if v in (None, "gone"):
            return ""
        return v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v)

    def children(self, win):
        try:
            return [c.id for c in self.window(win).query_tree().children]
        except error.XError:
            return []  # gone meanwhile

    def composited(self):
        """Whether a compositing manager owns the screen."""
        return self.d.get_selection_owner(self.atom("_NET_WM_CM_S%d" % self.d.get_default_screen())) != X.NONE

    def read_selection(self, selection="CLIPBOARD", timeout=5.0):
        """The selection's text as UTF-8, or None when nobody owns it."""
        prop = self.atom("E2E_SELECTION")
        # An unmapped input-only window is enough to receive the answer.
        win = self.root.create_window(0, 0, 1, 1, 0, 0, window_class=X.InputOnly)
        try:
            win.convert_selection(self.atom(selection), self.atom("UTF8_STRING"), prop, X.CurrentTime)
            self.d.flush()
            deadline = time.monotonic() + timeout
            while True:
                while self.d.pending_events():
                    e = self.d.next_event()
                    if e.type == X.SelectionNotify and e.requestor.id == win.id:
                        if e.property == X.NONE:
                            return None
                        p = win.get_full_property(prop, X.AnyPropertyType)
                        return None if p is None else bytes(p.value).decode("utf-8", "replace")
                if time.monotonic() > deadline:
                    raise Failure("no answer to the clipboard request in %ss" % timeout)
                time.sleep(0.01)
        finally:
            win.destroy()
            self.d.flush()


    def server_time(self):
        """The X server's time now, in ms: a property changed on a window of
        our own reports it."""
        if not hasattr(self, "clock_window"):
            self.clock_window = self.root.create_window(0, 0, 1, 1, 0, 0, window_class=X.InputOnly,
                                                        event_mask=X.PropertyChangeMask)
        prop = self.atom("E2E_CLOCK")
        self.clock_window.change_property(prop, Xatom.CARDINAL, 32, [0])
        self.d.flush()
        while True:
            e = self.d.next_event()
            if e.type == X.PropertyNotify and e.window.id == self.clock_window.id:
                return e.time
            self.events.append(e)


class Frames:
    """When the screen was drawn, as the X server tells it (damage to the
    root window and all in it, stamped with the server's time): a busy
    compositor may not draw for seconds, which no look can make up for."""

    def __init__(self):
        self.x = x_connection()
        self.x.d.damage_query_version()
        self.damage = self.x.root.damage_create(damage.DamageReportRawRectangles)
        self.times = [self.x.server_time()]

    def drain(self):
        code = self.x.d.extension_event.DamageNotify
        events, self.x.events = self.x.events, []
        while self.x.d.pending_events():
            events.append(self.x.d.next_event())
        for e in events:
            if e.type == code:
                self.times.append(e.timestamp)

    def longest_gap(self):
        """The longest time in s the screen went undrawn, from the start
        until now."""
        self.drain()
        times = sorted(self.times + [self.x.server_time()])
        return max(b - a for a, b in zip(times, times[1:])) / 1000.0


_x = None


def x_connection():
    global _x
    if _x is None:
        _x = XServer()
    return _x


def rest_pointer():
    """Moves the pointer where it waits between presses: the screen's
    bottom-right corner, where a compositor that draws it into the
    screenshots shows at most its tip, and no hot corner lies."""
    sw, sh = geometry("root")[2:]
    x_connection().move(sw - 1, sh - 1)


def on_screen(win):
    """The place of a board given as "@X,Y": one drawn by a compositor into
    its own X window, which X knows nothing of; None for a window id."""
    if str(win).startswith("@"):
        x, y = str(win)[1:].split(",")
        return int(x), int(y)
    return None


def geometry(win):
    """x, y, width, height of a window's inside on the screen."""
    if on_screen(win):
        return on_screen(win) + (BOARD_W, BOARD_H)
    return x_connection().geometry(win)


def wait_window(title, limit=20, exclude=()):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
        ids = [w.decode() for w in out if w.decode() not in exclude]
        if ids:
            return ids[0]
        time.sleep(0.01)
    raise Failure("no window \"%s\" within %ss" % (title, limit))


# --------------------------------------------------------------- pictures

class Shot:
    """One screenshot of a window (or of the screen, "root"; or of a board's
    place, "@X,Y"), as raw RGB: what the screen shows there. A compositing
    manager shows what it likes of a window's own pixels, which may lag."""

    def __init__(self, win, w=BOARD_W, h=BOARD_H):
        self.w, self.h = w, h
        self.time = time.monotonic()
        at = (0, 0) if win == "root" else geometry(win)[:2]
        self.data = x_connection().image("root", *at, w, h)

    def region(self, x0, y0, x1, y1):
        row = self.w * 3
        return b"".join(self.data[y * row + x0 * 3:y * row + x1 * 3] for y in range(y0, y1))

    def pixel(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.data[i:i + 3])

    def mean(self, x0, y0, x1, y1):
        b = self.region(x0, y0, x1, y1)
        n = len(b) // 3
        return tuple(round(sum(b[k::3]) / n, 1) for k in range(3))

    def save(self, path):
        subprocess.run(["convert", "-size", "%dx%d" % (self.w, self.h), "-depth", "8", "rgb:-", path],
                       input=self.data, check=True)
        log("screenshot " + path)


def rgb_of(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout


class Picture(Shot):
    """A screenshot kept in a file, read as a Shot is."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE,
                              check=True).stdout.split()
        self.w, self.h = int(size[0]), int(size[1])
        self.data = rgb_of(path)

    def save(self, path):
        pass  # it is kept already


def screen():
    return Shot("root", *geometry("root")[2:])


def near(p, q, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(p, q))


def colours(b):
    return len({b[i:i + 3] for i in range(0, len(b), 3)})


def digest(b):
    return hashlib.sha1(b).hexdigest()[:10]


# --------------------------------------------------------------- message boxes

def box_painted(win, limit=20):
    """A screenshot of a message box once its text is drawn, and a point on
    the text (the topmost dark pixel above the button row)."""
    w, h = geometry(win)[2:]
    deadline = time.monotonic() + limit
    while True:
        s = Shot(win, w, h)
        spot = next(((px, py) for py in range(4, h - 45) for px in range(4, w - 4)
                     if sum(s.pixel(px, py)) < 200), None)
        if spot:
            return s, spot
        if time.monotonic() > deadline:
            s.save(os.path.join(shots_dir(), "box-%s-blank.png" % win))
            raise Failure("no text in the box %s" % win)
        time.sleep(0.1)


def box_text(win):
    """The text of a message box: a click on its text, Ctrl+A, Ctrl+C, and the
    clipboard (Qt's boxes let the mouse select their text on Linux)."""
    x, y = geometry(win)[:2]
    spot = box_painted(win)[1]
    x_connection().click(x + spot[0], y + spot[1])
    for _ in range(20):
        run("xdotool", "key", "ctrl+a", "ctrl+c")
        text = x_connection().read_selection("CLIPBOARD")
        if text:
            return text
        time.sleep(0.2)
    raise Failure("the box %s gave no text to the clipboard" % win)


def box_icon(win):
    """'stop' when the box shows a red stop icon, else 'none'."""
    s = box_painted(win)[0]
    red = sum(1 for py in range(s.h) for px in range(s.w)
              if (lambda p: p[0] > 150 and p[1] < 90 and p[2] < 90)(s.pixel(px, py)))
    return "stop" if red > 40 else "none"


# --------------------------------------------------------------- fades


def first_fading(limit=30, ready=None):
    """The first window that is given an opacity: the game's windows are the
    only ones that have one. Looked for straight on the server, as a new
    process per look could miss the whole fade."""
    x = x_connection()
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        for top in x.children("root"):
            for w in [top] + x.children(top):  # the window manager's frame holds the window
                if x.opacity(w) not in (None, "gone"):
                    return w
        if ready and not os.path.exists(ready):
            open(ready, "w").close()
        time.sleep(0.002)
    raise Failure("no window was given an opacity within %ss" % limit)


# Looks at a fade of half a second further apart than this may miss its steps.
SAMPLED = 0.1


def watch_fade(win, direction, limit=20, ready=None, from_first=False):
    """Samples the opacity every few milliseconds through a fade and checks
    that the window manager is shown it step by step: a compositor shows
    nothing else. from_first: the window is watched from its first opacity
    on, so nothing before was missed."""
    end = 255 if direction == "in" else 0
    seen, samples, gap = [], 0, 0.0
    start = last = time.monotonic()
    deadline = start + limit
    while time.monotonic() < deadline:
        v = x_connection().opacity(win)
        samples += 1
        now = time.monotonic()
        gap, last = max(gap, now - last), now
        if v == "gone" or v is None:
            v = 0 if direction == "out" and v == "gone" else 255
        if not seen or seen[-1] != v:
            seen.append(v)
        if ready and samples == 1:
            open(ready, "w").close()
        if v == end and len(seen) == 1:
            if from_first:
                raise Failure("fade %s of %s: the window manager was never shown an opacity but %d"
                              % (direction, win, end))
            raise Failure("fade %s of %s: over before it was watched" % (direction, win))
        if v == end:
            break
        time.sleep(0.002)
    else:
        raise Failure("fade %s of %s: not over within %ss; values seen %s" % (direction, win, limit, seen))
    steps = [v for v in seen if 0 < v < 255]
    ordered = seen == sorted(seen, reverse=direction == "out")
    log("fade %s of %s: %d samples in %.2fs (longest gap %.3fs), values %s"
        % (direction, win, samples, last - start, gap, seen))
    if ordered and len(steps) < 5 and gap > SAMPLED:
        raise NotMeasured("fade %s: the opacity went %s, but the looks at it came up to %.2fs apart"
                          % (direction, " → ".join(map(str, seen)), gap))
    if not ordered or len(steps) < 5:
        raise Failure("fade %s: the window manager saw the opacity go %s, not step by step"
                      % (direction, " → ".join(map(str, seen))))



# --------------------------------------------------------------- found by their pixels

def changed_box(a, b, skip=None, within=None):
    """The bounding box (x0, y0, x1, y1) of the pixels in which two
    screenshots differ, leaving out the rectangle skip and what lies outside
    the rectangle within; None when none do."""
    w, h = a.w, a.h
    x0, y0, x1, y1 = within or (0, 0, w, h)
    x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, w), min(y1, h)

    def differs(x, y):
        if skip and skip[0] <= x < skip[2] and skip[1] <= y < skip[3]:
            return False
        return a.pixel(x, y) != b.pixel(x, y)

    rows = []
    for y in range(y0, y1):
        if a.data[(y * w + x0) * 3:(y * w + x1) * 3] == b.data[(y * w + x0) * 3:(y * w + x1) * 3]:
            continue
        if not skip or not skip[1] <= y < skip[3] or any(differs(x, y) for x in range(x0, x1)):
            rows.append(y)
    if not rows:
        return None
    cols = {x for y in rows[::4] + [rows[-1]] for x in range(x0, x1) if differs(x, y)}
    return (min(cols), rows[0], max(cols) + 1, rows[-1] + 1)


def probe_box(sw, sh):
    """A square that any board on the screen covers, wherever it is placed:
    small enough to be looked at often."""
    cx, cy = sw - BOARD_W + (2 * BOARD_W - sw) // 2, sh - BOARD_H + (2 * BOARD_H - sh) // 2
    return cx - 40, cy - 40, 80, 80


def appear(ready, limit=30, exact=True):
    """Watches the screen from before the game starts until its board has
    faded in and stood still for half a second; returns the board's place,
    the distinct brightness levels it went through, as seen in a square
    that the board covers wherever it goes, and the longest gap between two
    looks while it came. Not exact: what appeared may be
    more than the board (a window manager's shadow) and its place is None."""
    first = screen()
    px, py, pw, ph = probe_box(first.w, first.h)
    x = x_connection()
    background = previous = x.image("root", px, py, pw, ph)
    open(ready, "w").close()
    levels = [sum(background) / len(background)]
    changed_at = began = None
    # When each look was taken: the fade could be seen only where they came
    # close enough together.
    times = []
    resumed = False
    deadline = time.monotonic() + limit
    while True:
        now = time.monotonic()
        data = x.image("root", px, py, pw, ph)
        times.append(now)
        if data != previous:
            previous, changed_at = data, now
            began = began or now
            level = round(sum(data) / len(data), 1)
            if level != levels[-1]:
                levels.append(level)
        elif changed_at and now - changed_at >= 0.5 and any(data):
            # (xfwm4 paints the screen black for a while as a window maps:
            # that is not the board.) A busy game may pause its fade as
            # long: where too few levels were seen, a later look tells.
            if len(levels) >= 6 or resumed:
                break
            time.sleep(1.0)
            resumed = True
            data = x.image("root", px, py, pw, ph)
            times.append(time.monotonic())
            if data == previous:
                break
            log("the square went on changing after standing still: watching on")
            previous, changed_at = data, times[-1]
            level = round(sum(data) / len(data), 1)
            if level != levels[-1]:
                levels.append(level)
        if now > deadline:
            raise Failure("no board stood still within %ss" % limit)
        time.sleep(0.002)
    # The longest gap between looks from the last one before the board came
    # to its first one at full brightness: a fade of half a second needs
    # looks less than a tenth of a second apart to show its steps.
    span = times[max(times.index(began) - 1, 0):times.index(changed_at) + 1]
    gap = max((b - a for a, b in zip(span, span[1:])), default=float(limit))
    last = screen()
    # A busy game or compositor may pause a fade for as long as the watch
    # waits: then what the square shows has gone on changing since, unseen
    # from the last change seen until now.
    if last.region(px, py, px + pw, py + ph) != previous:
        gap = max(gap, last.time - changed_at)
        log("the square changed again after the watch had ended, %.2fs after the last change seen" % gap)
    # Across the middle of the square, the board's edges are drawn, not cut out.
    mx, my = px + pw // 2, py + ph // 2
    xs = [x for x in range(first.w) if first.pixel(x, my) != last.pixel(x, my)]
    ys = [y for y in range(first.h) if first.pixel(mx, y) != last.pixel(mx, y)]
    box = (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if xs and ys else None
    if not exact and (not box or (box[2] - box[0], box[3] - box[1]) != (BOARD_W, BOARD_H)):
        log("what appeared on screen is %s; the brightness of a square of it through the fade: %s"
            % (box, levels))
        return None, levels, gap
    if not box or (box[2] - box[0], box[3] - box[1]) != (BOARD_W, BOARD_H):
        last.save(os.path.join(shots_dir(), "%s-appear-fault.png" % shots_name()))
        raise Failure("what appeared on screen is %s, not a %dx%d board" % (box, BOARD_W, BOARD_H))
    log("board at %d,%d; the brightness of a square of it through the fade, in %.2fs "
        "(looks at most %.3fs apart): %s" % (box[0], box[1], changed_at - began, gap, levels))
    return (box[0], box[1]), levels, gap


def stretch(points, through, gap=40):
    """Of sorted points, the run through `through` with no gap wider than
    `gap`; empty when none comes that close."""
    runs, run = [], []
    for p in points:
        if run and p - run[-1] > gap:
            runs.append(run)
            run = []
        run.append(p)
    runs.append(run)
    return next((r for r in runs if r and r[0] - gap <= through <= r[-1] + gap), [])


def board_place(bare, limit=30):
    """Where a board stands on the screen, against screenshot file `bare` of
    the screen without one: its edges across the middle of the square that
    any board covers, the same in two looks in a row."""
    old = Picture(bare)
    px, py, pw, ph = probe_box(old.w, old.h)
    mx, my = px + pw // 2, py + ph // 2
    deadline = time.monotonic() + limit
    last = None
    while True:
        s = screen()
        # A panel's clock may have changed meanwhile: of what differs, the
        # stretch through the middle counts.
        xs = stretch([x for x in range(s.w) if s.pixel(x, my) != old.pixel(x, my)], mx)
        ys = stretch([y for y in range(s.h) if s.pixel(mx, y) != old.pixel(mx, y)], my)
        box = (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if xs and ys else None
        if box and (box[2] - box[0], box[3] - box[1]) == (BOARD_W, BOARD_H) and box == last:
            return box[:2]
        last = box
        if time.monotonic() > deadline:
            s.save(os.path.join(shots_dir(), "%s-place-fault.png" % shots_name()))
            raise Failure("no %dx%d board stood on the screen within %ss (last seen %s)"
                          % (BOARD_W, BOARD_H, limit, box))
        time.sleep(0.2)


def cut_out(background, key):
    """The board's pixels its outline cuts away: those of the key colour in
    its background, less the ones next to a drawn pixel, which may be
    blended with it."""
    w, h = BOARD_W, BOARD_H
    picture = rgb_of(background)
    if len(picture) != w * h * 3:
        raise Failure("%s is not a %dx%d picture" % (background, w, h))
    keyed = [picture[i:i + 3] == bytes(key) for i in range(0, len(picture), 3)]
    cut = []
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            if all(keyed[(y + dy) * w + x + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                cut.append((x, y))
    return cut


def see_through(board, shown, behind, background, key, name):
    """Fails unless every pixel the outline cuts, in screenshot file `shown`,
    shows what screenshot `behind` shows there (taken once the board is
    gone: a compositor may repaint its background when a window comes): no
    key colour, no black, no shadow of the window manager's."""
    bx, by = on_screen(board)
    now, old = Picture(shown), Picture(behind)
    wrong = {"key colour": 0, "black": 0, "other": 0}
    first = None
    cut = cut_out(background, key)
    for x, y in cut:
        p, q = now.pixel(bx + x, by + y), old.pixel(bx + x, by + y)
        if near(p, q, 8):
            continue
        kind = "key colour" if near(p, key, 8) else "black" if max(p) <= 16 else "other"
        wrong[kind] += 1
        first = first or (x, y, p, q)
    if first:
        now.save(os.path.join(shots_dir(), "%s-%s-cut-out-fault.png" % (shots_name(), name)))
        raise Failure("%s: of %d pixels the outline cuts, %s show something else than the screen "
                      "behind (%d,%d of the board is %s, was %s)"
                      % (name, len(cut), ", ".join("%d %s" % (n, k) for k, n in wrong.items() if n), *first))
    log("%s: the %d pixels the outline cuts show the screen behind" % (name, len(cut)))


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
            s.save(os.path.join(shots_dir(), "%s-key-colour.png" % shots_name()))
            raise Failure("%d pixels of the key colour #%02x%02x%02x in %s, the first at %d,%d"
                          % (n, *c, "the screen" if where == "-" else where, (at // 3) % s.w, (at // 3) // s.w))


def caption_extent(s, box):
    """How wide the ink of the topmost line drawn in a box is: a caption
    ("Тимпа", also on a bar of its own colour) is a short word, where the
    box's first line of text is a long one. A bar may also carry buttons
    and an icon, apart from the caption: the line is cut where its ink
    leaves a gap wider than a word's space, and the widest piece counts.
    0 when nothing is drawn."""
    x0, y0, x1, y1 = box[0] + 4, box[1] + 4, box[2] - 4, box[3] - 4
    counts = {}
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            counts[s.pixel(x, y)] = counts.get(s.pixel(x, y), 0) + 1
    ground = max(counts, key=counts.get)
    rows = [y for y in range(y0, y1) if any(not near(s.pixel(x, y), ground, 24) for x in range(x0, x1))]
    if not rows:
        return 0
    band = [rows[0]]
    while band[-1] + 1 in rows:
        band.append(band[-1] + 1)
    counts = {}
    for y in band:
        for x in range(x0, x1):
            counts[s.pixel(x, y)] = counts.get(s.pixel(x, y), 0) + 1
    bar = max(counts, key=counts.get)
    ink = [x for x in range(x0, x1) if any(not near(s.pixel(x, y), bar, 40) for y in band)]
    if not ink:
        return 0
    pieces, start = [], ink[0]
    for a, b in zip(ink, ink[1:] + [None]):
        if b is None or b - a > WORD_GAP:
            pieces.append(a - start + 1)
            start = b
    return max(pieces)


# Wider than the space between two words of a box's text, narrower than the
# room a title bar leaves between its caption and its buttons.
WORD_GAP = 16


def held_unseen():
    """Whether a window of the game's is held at an opacity below full: one
    it keeps unseen until it knows how to dress it, which only a compositor
    hides (a window manager that draws no frame may not composite either)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Тимпа$"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
    return any(isinstance(o, int) and o < 255 for o in (x_connection().opacity(w.decode()) for w in out))


def about(board, key, caption=False, limit=20):
    """Opens the about box from the version label, finds it on screen, and
    closes it with `key`; returns where it was (x0, y0, x1, y1). With
    caption, the box must show one above its text."""
    bx, by = on_screen(board)
    x = x_connection()
    x.move(bx + 740, by + 580)
    skip = (bx, by + CLOCK_ROWS[0], bx + 130, by + CLOCK_ROWS[1])
    # The box stands on the board: a panel's clock elsewhere may change.
    within = (bx, by, bx + BOARD_W, by + BOARD_H)
    # A loaded compositor may take a while to draw the pointer's move.
    before = screen()
    for _ in range(25):
        time.sleep(0.2)
        before, last = screen(), before
        if not changed_box(last, before, skip, within):
            break
    x.click(bx + 740, by + 580)
    deadline = time.monotonic() + limit
    box, last = None, None
    while True:
        # What a window held unseen shows is not judged, nor the look before.
        held = held_unseen()
        s = screen()
        box = None if held else changed_box(before, s, skip, within)
        if box and box == last and box[2] - box[0] > 100:
            break
        last = box
        if time.monotonic() > deadline:
            raise Failure("the about box stayed unseen (an opacity below full) for %ss" % limit if held
                          else "no about box on screen within %ss" % limit)
        time.sleep(0.2)
    s.save(os.path.join(shots_dir(), "%s-about-%s.png" % (shots_name(), key)))
    # The box is modal: a press on a tile beside it turns nothing.
    tile = (bx + 16, by + 16, 73, 121)
    untouched = x.image("root", *tile)
    x.click(bx + 52, by + 76)
    x.move(bx + 740, by + 580)  # the pointer back where it was, as weston draws it
    time.sleep(0.6)
    if x.image("root", *tile) != untouched:
        raise Failure("a tile changed on a press while the about box was open")
    dx = (box[0] + box[2]) / 2 - (bx + BOARD_W / 2)
    dy = (box[1] + box[3]) / 2 - (by + BOARD_H / 2)
    log("about box at %s, %dx%d; its centre %+.1f%+.1f of the board's" %
        (box[:2], box[2] - box[0], box[3] - box[1], dx, dy))
    if caption:
        wide = caption_extent(s, box)
        log("the topmost line in the box is %d px wide" % wide)
        if not 12 <= wide <= 150:
            raise Failure("the about box shows no caption: its topmost line is %d px wide" % wide)
    subprocess.run(["xdotool", "key", key], check=True)
    while changed_box(before, screen(), skip, within):
        if time.monotonic() > deadline:
            raise Failure("the about box stays after %s" % key)
        time.sleep(0.2)
    return box


def result(board, background, keys, before=None, limit=30):
    """Finds the result window by its background near the board's centre,
    once it has faded in; returns its place. With `before`, a screenshot
    file of the screen before the window came, the rows above it must show
    what they showed then: no title bar."""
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
            s.save(os.path.join(shots_dir(), "%s-result-missing.png" % shots_name()))
            raise Failure("no result window near the board's centre within %ss (best match %d of %d)"
                          % (limit, best[0], len(samples)))
        time.sleep(0.2)
    rx, ry = best[1]
    s.save(os.path.join(shots_dir(), "%s-result-found.png" % shots_name()))
    log("result window at %d,%d (%d of %d background points match); %+d%+d of its place on X11"
        % (rx, ry, best[0], len(samples), rx - ex, ry - ey))
    if abs(rx - ex) > CENTRED or abs(ry - ey) > CENTRED:
        raise Failure("the result window is %+d%+d off the board's centre" % (rx - ex, ry - ey))
    if before:
        old = Picture(before)
        # Clear of the rounded corners, where a title bar would be.
        strip = [(px, py) for py in range(ry - 20, ry - 2) for px in range(rx + 30, rx + RESULT_W - 30)]
        changed = sum(1 for px, py in strip if not near(s.pixel(px, py), old.pixel(px, py), 8))
        if changed > len(strip) // 20:
            raise Failure("above the result window %d of %d pixels changed as it came: a title bar"
                          % (changed, len(strip)))
    return rx, ry


# The result window's links, as boxes reaching into each.
LINKS = [("exit", (112, 181, 170, 200)), ("again", (195, 181, 300, 200))]


def lit(rx, ry, colour, box=LINKS[0][1]):
    """Pixels near `colour` in a link (the exit link) of the result window at (rx, ry)."""
    s = screen()
    return sum(1 for py in range(ry + box[1], ry + box[3]) for px in range(rx + box[0], rx + box[2])
               if near(s.pixel(px, py), colour))


def hover(rx, ry, limit=10):
    """Each link turns red under the mouse and yellow when it leaves."""
    x = x_connection()
    for name, (x0, y0, x1, y1) in LINKS:
        for at, colour in (((rx + x0 + 8, ry + y0 + 8), (255, 0, 0)), ((rx - 40, ry - 40), (255, 255, 0))):
            x.move(*at)
            deadline = time.monotonic() + limit
            while lit(rx, ry, colour, (x0, y0, x1, y1)) < 15:
                if time.monotonic() > deadline:
                    raise Failure("the %s link is not %s with the mouse at %s" % (name, colour, at))
                time.sleep(0.1)
    log("each link turned red under the mouse and yellow again")


def chosen(rx, ry, colour, limit=10):
    """The exit link shows `colour` (the pointer is away from it)."""
    deadline = time.monotonic() + limit
    while lit(rx, ry, colour) < 15:
        if time.monotonic() > deadline:
            raise Failure("the exit link is not %s after the keys" % (colour,))
        time.sleep(0.1)


def colour(hexa):
    return tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))


def settled(still=1.0, limit=20):
    """Whether the screen stands still for `still` s within `limit` s: a
    compositor paints its background a while after it takes the screen."""
    deadline = time.monotonic() + limit
    last, since = screen(), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.25)
        now = screen()
        if now.data != last.data:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= still:
            return True
    return False


if __name__ == "__main__":
    if sys.argv[1:] == ["composited"]:
        sys.exit(0 if x_connection().composited() else 1)
    if sys.argv[1:] == ["settled"]:
        sys.exit(0 if settled() else 1)
    raise SystemExit(__doc__)
