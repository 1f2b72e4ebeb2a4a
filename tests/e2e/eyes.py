#!/usr/bin/env python3
"""A player's eyes and hands for the end-to-end tests: screenshots of the
board cut into tiles, the clipboard read straight off the X server, and a
bot that watches the opening sweep and then plays by what it saw.

Usage: eyes.py <command> [args]; see main() at the bottom.
"""
import hashlib
import os
import pickle
import socket
import struct
import subprocess
import sys
import time
import zipfile

BOARD_W, BOARD_H = 809, 597
TILE_W, TILE_H = 73, 121
TILES = 36
# Inside a face-up tile's mirrored face (x+1..x+71), clear of its edges.
CROP_X0, CROP_X1, CROP_Y0, CROP_Y1 = 10, 62, 10, 110
# Row 1 left to right, row 2 right to left, and so on.
SERPENTINE = [r * 9 + (c if r % 2 == 0 else 8 - c) + 1 for r in range(4) for c in range(9)]


class Failure(Exception):
    pass


def log(msg):
    print("# " + msg, file=sys.stderr, flush=True)


def tile_origin(n):
    r, c = divmod(n - 1, 9)
    return 16 + 88 * c, 16 + 136 * r


def tile_centre(n):
    x, y = tile_origin(n)
    return x + TILE_W // 2, y + TILE_H // 2


# --------------------------------------------------------------- X protocol
# Just enough of the core protocol and XTEST for the player: screenshots and
# clicks without a new process each time (on a loaded machine a spawned tool
# can take longer than the game waits for a second tile), and the clipboard,
# as no clipboard tool is installed. Xvfb runs without authorisation.

class XConnection:
    def __init__(self, display=None):
        display = display or os.environ["DISPLAY"]
        number = display.split(":")[1].split(".")[0]
        # The abstract socket first, as Xlib does, so this talks to the same
        # server as xdotool.
        for address in ("\0/tmp/.X11-unix/X" + number, "/tmp/.X11-unix/X" + number):
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                self.sock.connect(address)
                break
            except OSError:
                self.sock.close()
        else:
            raise Failure("no X server on %s" % display)
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise Failure("the X server refused the connection")
        body = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        self.id_base = struct.unpack_from("<I", body, 4)[0]
        vendor_len = struct.unpack_from("<H", body, 16)[0]
        formats = body[21]
        at = 32 + (vendor_len + 3) // 4 * 4
        self.bpp = {body[at + 8 * i]: body[at + 8 * i + 1] for i in range(formats)}
        screen = at + 8 * formats
        self.root = struct.unpack_from("<I", body, screen)[0]
        self.next_id = 0
        self.events = []
        self.xtest = None

    def _read(self, n):
        buf = bytearray(n)
        view, got = memoryview(buf), 0
        while got < n:
            k = self.sock.recv_into(view[got:], n - got)
            if not k:
                raise Failure("the X server closed the connection")
            got += k
        return bytes(buf)

    def _packet(self):
        """The next reply, event or error from the server."""
        p = self._read(32)
        if p[0] == 1:
            p += self._read(struct.unpack_from("<I", p, 4)[0] * 4)
        return p

    def _reply(self):
        while True:
            p = self._packet()
            if p[0] == 0:
                raise Failure("X error %d on request %d" % (p[1], p[10]))
            if p[0] == 1:
                return p
            self.events.append(p)

    def image(self, drawable, x, y, w, h):
        """The pixels of an area of a window (or the root) as RGB bytes."""
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, drawable, x, y, w, h, 0xFFFFFFFF))
        r = self._reply()
        depth = r[1]
        if self.bpp.get(depth) != 32:
            raise Failure("cannot read a depth-%d image" % depth)
        data = memoryview(r)[32:32 + w * h * 4]
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return bytes(rgb)

    def _fake(self, kind, detail, x=0, y=0):
        if self.xtest is None:
            name = b"XTEST"
            pad = b"\0" * (-len(name) % 4)
            self.sock.sendall(struct.pack("<BxHHxx", 98, 2 + (len(name) + len(pad)) // 4, len(name)) + name + pad)
            r = self._reply()
            if not r[8]:
                raise Failure("the X server has no XTEST")
            self.xtest = r[9]
        self.sock.sendall(struct.pack("<BBHBBxxIIIIhhIHBB", self.xtest, 2, 9, kind, detail, 0,
                                      self.root if kind == 6 else 0, 0, 0, x, y, 0, 0, 0, 0))

    def move(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        self._fake(6, 0, x, y)  # MotionNotify, absolute
        self.sync()

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) on the screen and clicks there."""
        self._fake(6, 0, x, y)
        self._fake(4, button)  # ButtonPress
        self._fake(5, button)  # ButtonRelease
        self.sync()

    def sync(self):
        """Waits until the server has handled everything sent so far."""
        self.sock.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus
        self._reply()

    def new_id(self):
        self.next_id += 1
        return self.id_base | self.next_id

    def atom(self, name):
        b = name.encode()
        pad = b"\0" * (-len(b) % 4)
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(b) + len(pad)) // 4, len(b)) + b + pad)
        return struct.unpack_from("<I", self._reply(), 8)[0]

    def read_selection(self, selection="CLIPBOARD", timeout=5.0):
        """The selection's text as UTF-8, or None when nobody owns it."""
        sel, target, prop = self.atom(selection), self.atom("UTF8_STRING"), self.atom("E2E_SELECTION")
        win = self.new_id()
        # An unmapped input-only window is enough to receive the answer.
        self.sock.sendall(struct.pack("<BBHIIhhHHHHII", 1, 0, 8, win, self.root, 0, 0, 1, 1, 0, 2, 0, 0))
        self.sock.sendall(struct.pack("<BxHIIIII", 24, 6, win, sel, target, prop, 0))
        self.sock.settimeout(timeout)
        try:
            while True:
                p = self.events.pop(0) if self.events else self._packet()
                if p[0] == 0:
                    raise Failure("X error %d" % p[1])
                if p[0] & 0x7F == 31:  # SelectionNotify
                    break
        except socket.timeout:
            raise Failure("no answer to the clipboard request in %ss" % timeout)
        finally:
            self.sock.settimeout(None)
        if struct.unpack_from("<I", p, 20)[0] == 0:
            return None
        self.sock.sendall(struct.pack("<BBHIIIII", 20, 1, 6, win, prop, 0, 0, 1 << 20))
        r = self._reply()
        length = struct.unpack_from("<I", r, 16)[0] * (r[1] // 8)
        return r[32:32 + length].decode("utf-8", "replace")


# --------------------------------------------------------------- the screen

def run(*args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout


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
    g = {}
    which = ["-root"] if win == "root" else ["-id", str(win)]
    for line in run("xwininfo", *which).decode().splitlines():
        key, _, value = line.strip().partition(":")
        g[key] = value.strip()
    return (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]),
            int(g["Width"]), int(g["Height"]))


_x = None


def x_connection():
    global _x
    if _x is None:
        _x = XConnection()
    return _x


class Shot:
    """One screenshot of a window, as raw RGB."""

    def __init__(self, win, w=BOARD_W, h=BOARD_H):
        self.w, self.h = w, h
        self.time = time.monotonic()
        x = x_connection()
        try:
            if on_screen(win):
                self.data = x.image(x.root, *on_screen(win), w, h)
            else:
                self.data = x.image(x.root if win == "root" else int(str(win), 0), 0, 0, w, h)
        except Failure as e:
            raise Failure("cannot read the pixels of window %s (%s)" % (win, e))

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

    def tile(self, n):
        x, y = tile_origin(n)
        return self.region(x + CROP_X0, y + CROP_Y0, x + CROP_X1, y + CROP_Y1)

    def tiles(self):
        return {n: self.tile(n) for n in range(1, TILES + 1)}

    def save(self, path):
        subprocess.run(["convert", "-size", "%dx%d" % (self.w, self.h), "-depth", "8", "rgb:-", path],
                       input=self.data, check=True)
        log("screenshot " + path)


CLOCK = (8, 560, 125, 582)
INSTRUCTION = (128, 560, 700, 580)
# A second tile pressed later than this after the first showed its face may
# miss the first's one-second wait.
LATE = 0.8
# From the first tile's face to the next pair: its one-second wait and room
# for a loaded machine.
PAIR_REST = 2.0
RESULT_W, RESULT_H = 396, 216
# Tiles that lie under the result window, and under its corners.
UNDER_RESULT = set(range(12, 17)) | set(range(21, 26))
UNDER_RESULT_CORNERS = {12, 16, 21, 25}
# Where the result window's texts start, as boxes reaching into each, and
# their colours.
RESULT_TEXTS = [
    ("moves", (24, 56, 300, 76), (255, 255, 255)),
    ("time", (24, 80, 300, 100), (255, 255, 255)),
    ("verdict", (24, 104, 377, 153), (0, 128, 128)),
    ("exit link", (112, 181, 170, 200), (255, 255, 0)),
    ("again link", (195, 181, 300, 200), (255, 255, 0)),
]
RESULT_LINKS = [("exit", (112, 181, 170, 200)), ("again", (195, 181, 300, 200))]


def near(p, q, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(p, q))


def colours(b):
    return len({b[i:i + 3] for i in range(0, len(b), 3)})


def digest(b):
    return hashlib.sha1(b).hexdigest()[:10]


# --------------------------------------------------------------- the player

class Player:
    def __init__(self, win, shots=None, prefix="board"):
        self.win = win
        self.shots = shots
        self.prefix = prefix
        self.back = None  # crop of a face-down tile
        self.faces = {}  # tile -> crop seen in the preview
        self.pairs = []  # [(a, b)] with equal faces
        self.clicks = 0  # presses on tiles, ignored ones too
        self.found = set()
        self.before_last = None
        self.origin = None  # the board's place on the screen

    def shot(self):
        return Shot(self.win)

    def keep(self, shot, name):
        if self.shots:
            shot.save(os.path.join(self.shots, "%s-%s.png" % (self.prefix, name)))

    def poll(self, what, test, limit):
        """Screenshots until test(shot) is true; the shot, or a failure after
        limit s. The shot's `since` is when the last one before it was taken
        (or the call began): what it shows came about after that."""
        deadline = time.monotonic() + limit
        since = time.monotonic()
        while True:
            s = self.shot()
            s.since = since
            if test(s):
                return s
            since = s.time
            if time.monotonic() > deadline:
                self.keep(s, "timeout")
                raise Failure("%s: not seen within %ss" % (what, limit))
            time.sleep(0.04)

    def state(self, shot, n):
        crop = shot.tile(n)
        if crop == self.back:
            return "back"
        if n in self.faces and crop == self.faces[n]:
            return "face"
        return "other"

    def save(self, path):
        with open(path, "wb") as f:
            pickle.dump({"back": self.back, "faces": self.faces, "pairs": self.pairs}, f)

    def load(self, path):
        with open(path, "rb") as f:
            d = pickle.load(f)
        self.back, self.faces, self.pairs = d["back"], d["faces"], d["pairs"]

    # -- the preview

    def watch_preview(self, limit=90):
        """From the window's first showing to the start of play: learns the
        back and the faces, and checks the sweeps as they pass."""
        def backs_laid(s):
            crops = s.tiles()
            counts = {}
            for c in crops.values():
                counts[c] = counts.get(c, 0) + 1
            best = max(counts, key=counts.get)
            # Most tiles still show the back early in the opening sweep, so a
            # slow look that misses the moment all do is no harm.
            if counts[best] > TILES // 2 and colours(best) > 20:
                self.back = best
                return True
            return False

        t0 = time.monotonic()
        s = self.poll("most tiles showing one patterned back", backs_laid, limit)
        log("backs seen %.1fs after the watch began" % (time.monotonic() - t0))
        self.keep(s, "backs")
        log("backs laid; back %s" % digest(self.back))

        sweep = []
        closest = [TILES + 1, None]  # the fewest backs seen, and that shot
        unpaired = []  # how the faces grouped when none showed the back
        clock = s.region(*CLOCK)

        def all_up(s):
            sweep.append(s)
            crops = s.tiles()
            backs = sum(c == self.back for c in crops.values())
            if backs == TILES and s.region(*CLOCK) != clock:
                self.keep(s, "late")
                raise Failure("the clock runs while all tiles show the back: "
                              "the preview was over before it was watched")
            if backs < closest[0]:
                closest[:] = [backs, s]
            if backs:
                return False
            groups = {}
            for n, c in crops.items():
                groups.setdefault(c, []).append(n)
            if len(groups) != TILES // 2 or any(len(g) != 2 for g in groups.values()):
                closest[1] = s
                unpaired[:] = sorted(groups.values())
                return False
            self.faces = crops
            self.pairs = sorted(tuple(g) for g in groups.values())
            return True

        try:
            hold = self.poll("all 36 tiles face up in 18 equal pairs", all_up, limit)
        except Failure:
            if closest[1]:
                self.keep(closest[1], "closest")
            log("fewest backs seen at once: %d, in %d screenshots" % (closest[0], len(sweep)))
            if unpaired:
                log("faces, all up but not in pairs: %s" % unpaired)
            raise
        self.keep(hold, "preview")
        label_preview = hold.region(*INSTRUCTION)
        log("faces seen: %s" % self.pairs)
        self.check_opening(sweep)

        closing = []

        def play_started(s):
            closing.append(s)
            return (all(self.state(s, n) == "back" for n in range(1, TILES + 1))
                    and s.region(*INSTRUCTION) != label_preview)

        s = self.poll("all tiles back and the play instruction", play_started, limit)
        self.keep(s, "play")
        self.check_closing(closing)
        return s

    def check_opening(self, shots):
        """One tile turns at a time, and a face once shown stays until the hold."""
        up_before = set()
        for i, s in enumerate(shots):
            states = {n: self.state(s, n) for n in range(1, TILES + 1)}
            turning = [n for n, st in states.items() if st == "other"]
            up = {n for n, st in states.items() if st == "face"}
            if len(turning) > 1:
                self.keep(s, "opening-fault")
                raise Failure("opening sweep: tiles %s turning at once" % turning)
            if not up_before <= up:
                self.keep(s, "opening-fault")
                raise Failure("opening sweep: tiles %s went face down again" % sorted(up_before - up))
            up_before = up
        log("opening sweep: %d screenshots, one tile turning at a time" % len(shots))

    def check_closing(self, shots):
        """The tiles turn back in serpentine order, one at a time."""
        for s in shots:
            states = [self.state(s, n) for n in SERPENTINE]
            # back* then at most one turning tile then face*
            k = 0
            while k < TILES and states[k] == "back":
                k += 1
            rest = states[k:]
            if rest and rest[0] == "other":
                rest = rest[1:]
            if any(st != "face" for st in rest):
                self.keep(s, "closing-fault")
                raise Failure("closing sweep out of serpentine order: %s" %
                              "".join({"back": "b", "face": "f", "other": "?"}[st] for st in states))
        log("closing sweep: %d screenshots in serpentine order" % len(shots))

    def check_mirrored(self, pack):
        """Each pair shows one of the pack's faces, mirrored left to right,
        at x+1 of its tile; the plain picture fits worse."""
        crop_w = CROP_X1 - CROP_X0
        names = []
        with zipfile.ZipFile(pack) as z:
            faces = [(i.filename, z.read(i)) for i in z.infolist()
                     if i.filename.upper().startswith("RCDATA/R0")]
            back = z.read("RCDATA/rub")
        # The back is drawn as it is, from the tile's left edge.
        rgb = subprocess.run(["convert", "jpeg:-", "-depth", "8", "rgb:-"], input=back,
                             stdout=subprocess.PIPE, check=True).stdout
        w = len(rgb) // 3 // TILE_H
        want = b"".join(rgb[(y * w + CROP_X0) * 3:(y * w + CROP_X1) * 3] for y in range(CROP_Y0, CROP_Y1))
        if want != self.back:
            raise Failure("the face-down tiles do not show the pack's back picture")
        for name, jpeg in faces:
            for flop in (True, False):
                args = ["convert", "jpeg:-"] + (["-flop"] if flop else []) + ["-depth", "8", "rgb:-"]
                rgb = subprocess.run(args, input=jpeg, stdout=subprocess.PIPE, check=True).stdout
                w = len(rgb) // 3 // TILE_H
                # The picture starts one pixel into the tile.
                rows = [rgb[(y * w + CROP_X0 - 1) * 3:(y * w + CROP_X0 - 1 + crop_w) * 3]
                        for y in range(CROP_Y0, CROP_Y1)]
                names.append((name, flop, b"".join(rows)))

        def distance(a, b):
            """Mean difference per colour value, over a sample of them."""
            a, b = a[::7], b[::7]
            return sum(abs(x - y) for x, y in zip(a, b)) / len(a)

        worst, closest_plain, used = 0.0, 1e9, set()
        for a, b in self.pairs:
            seen = self.faces[a]
            scores = sorted((distance(seen, img), name, flop) for name, flop, img in names)
            best, name, flop = scores[0]
            plain = next(d for d, n, f in scores if n == name and not f)
            if not flop or best > 4 or plain < 3 * best + 4:
                raise Failure("tiles %d+%d: the nearest picture is %s%s (distance %.1f; unmirrored %.1f)"
                              % (a, b, name, " mirrored" if flop else "", best, plain))
            worst, closest_plain = max(worst, best), min(closest_plain, plain)
            used.add(name)
        if len(used) != TILES // 2:
            raise Failure("the 18 pairs show only %d different pictures" % len(used))
        log("the back as in the pack; each pair shows its own picture, mirrored "
            "(distance at most %.1f; unmirrored at least %.1f)" % (worst, closest_plain))

    # -- play

    def click(self, n, button=1):
        if self.origin is None:
            self.origin = geometry(self.win)[:2]
        cx, cy = tile_centre(n)
        x_connection().click(self.origin[0] + cx, self.origin[1] + cy, button)
        if on_screen(self.win):
            # A compositor draws the pointer into the screenshots: off the board.
            x_connection().move(0, 0)

    def covered(self):
        """Board rectangles hidden by other windows (the result window)."""
        bx, by = geometry(self.win)[:2]
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Результат$"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
        rects = []
        for w in out:
            x, y, ww, hh = geometry(w.decode())
            rects.append((x - bx, y - by, x - bx + ww, y - by + hh))
        return rects

    def board_problems(self, s):
        """Tiles (as "tile:state") that are not as they should be: every found
        one face up and every other one face down. Tiles under another
        window are not judged."""
        hidden = self.covered()
        wrong = []
        for n in range(1, TILES + 1):
            x, y = tile_origin(n)
            if any(x < r[2] and x + TILE_W > r[0] and y < r[3] and y + TILE_H > r[1] for r in hidden):
                continue
            want = "face" if n in self.found else "back"
            got = self.state(s, n)
            if got != want:
                wrong.append("%d:%s" % (n, got))
        return wrong

    def check_board(self, s, what):
        wrong = self.board_problems(s)
        if wrong:
            self.keep(s, "fault")
            raise Failure("%s: tiles not as expected (tile:state) %s" % (what, " ".join(wrong)))

    def settle(self, what):
        """Waits for the board to show only the found tiles face up."""
        self.poll(what, lambda s: not self.board_problems(s), 15)

    def wait_face(self, n, limit=10):
        return self.poll("tile %d face up" % n, lambda s: self.state(s, n) == "face", limit)

    def play_pair(self, a, b, button=1, last=False):
        hidden = UNDER_RESULT if last else set()
        for attempt in range(3):
            self.click(a, button)
            seen_a = self.wait_face(a)
            self.click(b, button)
            self.clicks += 2
            # Measured from the last look that did not see the face yet: the
            # first tile's second may have begun as early as that.
            late = time.monotonic() - seen_a.since
            try:
                s = self.poll("tiles %d and %d both face up" % (a, b),
                              lambda s: all(n in hidden or self.state(s, n) == "face" for n in (a, b)), 10)
                break
            except Failure:
                if late < LATE:
                    raise
            # The first tile's second was over before the press reached it.
            log("the press on %d came %.2fs after %d showed its face: too late, again" % (b, late, a))
            self.settle("the board back as it was after a late press")
        else:
            raise Failure("three presses on %d came too late: the machine is too slow for this test" % b)
        self.found |= {a, b}
        if last:
            return s  # the result window comes at once
        # The first tile's wait ends a second after its turn; only then is
        # the next press a new first tile.
        time.sleep(max(0.0, seen_a.time + PAIR_REST - time.monotonic()))
        s = self.shot()
        self.check_board(s, "after pair %d+%d" % (a, b))
        return s

    def mismatch(self):
        """Two different tiles turn back; a third press meanwhile is ignored."""
        (a, _), (b, _), (c, _) = self.pairs[0], self.pairs[1], self.pairs[2]
        for attempt in range(3):
            self.click(a)
            seen_a = self.wait_face(a)
            self.click(b)
            self.clicks += 2
            if time.monotonic() - seen_a.since >= LATE:
                log("the press on %d came too late, again" % b)
                self.settle("the board back as it was after a late press")
                continue
            seen_b = self.wait_face(b)
            self.click(c)  # two tiles are open: ignored
            self.clicks += 1
            late = time.monotonic() - seen_b.since
            s = self.shot()
            seen_c = []

            def both_back(s):
                if self.state(s, c) != "back":
                    seen_c.append(s)
                return self.state(s, a) == "back" and self.state(s, b) == "back"

            s = self.poll("tiles %d and %d back after a mismatch" % (a, b), both_back, 10)
            if late >= LATE:
                # Both tiles may have been turning back by then.
                log("the press on %d came %.2fs after %d showed its face: too late, again" % (c, late, b))
                self.settle("the board back as it was after a late press")
                continue
            if seen_c or self.state(s, c) != "back":
                self.keep(seen_c[0] if seen_c else s, "fault")
                raise Failure("tile %d turned although two tiles were open" % c)
            break
        else:
            raise Failure("three tries at a wrong guess came too late: the machine is too slow for this test")
        self.settle("all tiles face down after the wrong guess")
        log("mismatch %d/%d turned back, press on %d ignored" % (a, b, c))

    def play(self, buttons=(1,), mismatch=False, pairs=TILES // 2):
        if mismatch:
            self.mismatch()
        # Tiles under the result window's corners are found first, so the
        # board behind those corners is known before the window comes.
        # The last pair is one the result window will not cover, when there is one.
        order = sorted(self.pairs, key=lambda p: (not set(p) & UNDER_RESULT_CORNERS,
                                                  not set(p) & UNDER_RESULT))
        for i, (a, b) in enumerate(order[:pairs]):
            if i == TILES // 2 - 1:
                self.before_last = self.shot()
            s = self.play_pair(a, b, buttons[i % len(buttons)], last=i == TILES // 2 - 1)
            if i == 0:
                self.keep(s, "first-pair")
            log("pair %d: %d+%d" % (i + 1, a, b))

    def check_result(self, limit=30):
        """The result window: centred on the board, its corners cut out, its
        texts drawn inside its shape, its links lit under the mouse."""
        result = wait_window("Результат", limit)
        bx, by = geometry(self.win)[:2]
        x, y, w, h = geometry(result)
        if (w, h) != (RESULT_W, RESULT_H):
            raise Failure("the result window is %dx%d" % (w, h))
        # Centred as QRect::center() rounds: half of (size - 1).
        rx, ry = (BOARD_W - 1) // 2 - RESULT_W // 2, (BOARD_H - 1) // 2 - RESULT_H // 2
        if (x - bx, y - by) != (rx, ry):
            raise Failure("the result window is at %+d%+d of the board, not %+d%+d" % (x - bx, y - by, rx, ry))
        x_connection().move(0, 0)
        sw, sh = geometry("root")[2:]
        behind = self.before_last

        def texts_in_shape(s):
            """The problems seen, empty when all is well."""
            problems = []
            for px, py in [(0, 0), (1, 1), (2, 2), (w - 1, 0), (w - 2, 1), (0, h - 1), (1, h - 2),
                           (w - 1, h - 1), (w - 2, h - 2)]:
                if s.pixel(x + px, y + py) != behind.pixel(rx + px, ry + py):
                    problems.append("corner pixel (%d,%d) drawn" % (px, py))
            for name, (x0, y0, x1, y1), colour in RESULT_TEXTS:
                n = 0
                for py in range(y0, y1):
                    for px in range(x0, x1):
                        p = s.pixel(x + px, y + py)
                        if near(p, colour) and p != behind.pixel(rx + px, ry + py):
                            n += 1
                if n < 15:
                    problems.append("%s: %d text pixels" % (name, n))
            return problems

        def link_mask(s, box):
            x0, y0, x1, y1 = box
            return digest(bytes(near(s.pixel(x + px, y + py), (255, 255, 0))
                                for py in range(y0, y1) for px in range(x0, x1)))

        # The second link may change its text once the window has faded in:
        # it is read when it has stood still for a while.
        shown = time.monotonic()
        deadline = shown + limit
        last = None
        while True:
            s = Shot("root", sw, sh)
            problems = texts_in_shape(s)
            mask = link_mask(s, RESULT_LINKS[1][1])
            if not problems and last and mask == last[0] and s.time - last[1] >= 0.8 and s.time - shown >= 1.5:
                break
            if problems or not last or mask != last[0]:
                last = (mask, s.time)
            if time.monotonic() > deadline:
                s.save(os.path.join(self.shots or ".", "%s-result-fault.png" % self.prefix))
                raise Failure("result window: " + ("; ".join(problems) or "the second link never stood still"))
            time.sleep(0.2)
        self.keep(s, "result")
        self.again_link = mask

        # A link turns red under the mouse and yellow again when it leaves.
        for name, (x0, y0, x1, y1) in RESULT_LINKS:
            x_connection().move(x + x0 + 8, y + y0 + 8)

            def lit(s, colour):
                return sum(near(s.pixel(x + px, y + py), colour)
                           for py in range(y0, y1) for px in range(x0, x1)) >= 15

            self.poll("link %s red under the mouse" % name,
                      lambda _: lit(Shot("root", sw, sh), (255, 0, 0)), 10)
            x_connection().move(0, 0)
            self.poll("link %s yellow again" % name,
                      lambda _: lit(Shot("root", sw, sh), (255, 255, 0)), 10)
        log("result window centred, shaped, texts inside, links lit under the mouse")
        return result



# --------------------------------------------------------------- the keys

RING = (255, 221, 0)


class KeyPlayer(Player):
    """Plays by the keys alone: the arrows take the ring to a tile, Space or
    Enter turns it. The first arrow only shows the ring, on tile 1."""

    def __init__(self, *args):
        super().__init__(*args)
        self.ring = None
        self.turn_keys = 0

    def ring_seen(self, s, n):
        """Whether the ring's yellow shows in the gap left of tile n."""
        x, y = tile_origin(n)
        return sum(near(s.pixel(x - 5, y + dy), RING, 40) for dy in range(20, 100)) > 60

    def click(self, n, button=1):
        keys = []
        if self.ring is None:
            keys.append("Right")
        r0, c0 = divmod((self.ring or 1) - 1, 9)
        r1, c1 = divmod(n - 1, 9)
        keys += ["Down" if r1 > r0 else "Up"] * abs(r1 - r0)
        keys += ["Right" if c1 > c0 else "Left"] * abs(c1 - c0)
        if self.ring is None:
            run("xdotool", "key", "--delay", "5", keys[0])
            self.poll("the ring round tile 1 at the first arrow", lambda s: self.ring_seen(s, 1), 10)
            keys = keys[1:]
        self.turn_keys += 1
        keys.append("space" if self.turn_keys % 2 else "Return")
        run("xdotool", "key", "--delay", "5", *keys)
        self.ring = n


def result_by_keys(limit=30):
    """The result window's links by the keys: neither lit until a key, Right,
    Tab and Tab again light one at a time; Enter follows the second link."""
    result = wait_window("Результат", limit)
    run("xdotool", "windowactivate", "--sync", result)
    x, y = geometry(result)[:2]
    sw, sh = geometry("root")[2:]

    def lit(s):
        return tuple(sum(near(s.pixel(x + px, y + py), (255, 0, 0))
                         for py in range(y0, y1) for px in range(x0, x1)) >= 15
                     for _, (x0, y0, x1, y1) in RESULT_LINKS)

    time.sleep(1.5)  # faded in
    s = Shot("root", sw, sh)
    if lit(s) != (False, False):
        raise Failure("a link is lit before any key: %s" % (lit(s),))
    for key, want in (("Right", (False, True)), ("Tab", (True, False)), ("Tab", (False, True))):
        run("xdotool", "key", key)
        deadline = time.monotonic() + 10
        while lit(Shot("root", sw, sh)) != want:
            if time.monotonic() > deadline:
                raise Failure("after %s the links lit are %s, not %s" % (key, lit(Shot("root", sw, sh)), want))
            time.sleep(0.05)
    log("links lit by Right, Tab, Tab; Enter follows the second")
    run("xdotool", "key", "Return")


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
            s.save(os.path.join(os.environ.get("E2E_SHOTS", "."), "box-%s-blank.png" % win))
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
        text = XConnection().read_selection("CLIPBOARD")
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


def damage(pack, entry, keep):
    """Rewrites a pack with one entry cut to its first `keep` bytes; the
    archive itself stays sound."""
    tmp = pack + ".tmp"
    with zipfile.ZipFile(pack) as src, zipfile.ZipFile(tmp, "w") as dst:
        for info in src.infolist():
            data = src.read(info)
            if info.filename == entry:
                data = data[:keep]
            dst.writestr(info, data, compress_type=info.compress_type)
    os.replace(tmp, pack)


# --------------------------------------------------------------- fades

def opacity(win):
    """The window's opacity as the window manager sees it (0..255; None
    when unset, which is opaque; "gone" when the window is)."""
    x = x_connection()
    if not hasattr(x, "opacity_atom"):
        x.opacity_atom = x.atom("_NET_WM_WINDOW_OPACITY")
    x.sock.sendall(struct.pack("<BBHIIIII", 20, 0, 6, int(str(win), 0), x.opacity_atom, 0, 0, 1))
    try:
        r = x._reply()
    except Failure:
        return "gone"
    if not struct.unpack_from("<I", r, 16)[0]:
        return None
    return round(struct.unpack_from("<I", r, 32)[0] / 0xFFFFFFFF * 255)


def children(win):
    x = x_connection()
    x.sock.sendall(struct.pack("<BxHI", 15, 2, win))  # QueryTree
    try:
        r = x._reply()
    except Failure:
        return []  # gone meanwhile
    n = struct.unpack_from("<H", r, 16)[0]
    return list(struct.unpack_from("<%dI" % n, r, 32))


def first_fading(limit=30, ready=None):
    """The first window that is given an opacity: the game's windows are the
    only ones that have one. Looked for straight on the server, as a new
    process per look could miss the whole fade."""
    x = x_connection()
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        for top in children(x.root):
            for w in [top] + children(top):  # the window manager's frame holds the window
                if opacity(w) not in (None, "gone"):
                    return w
        if ready and not os.path.exists(ready):
            open(ready, "w").close()
        time.sleep(0.002)
    raise Failure("no window was given an opacity within %ss" % limit)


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
        v = opacity(win)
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
    if not ordered or len(steps) < 5:
        raise Failure("fade %s: the window manager saw the opacity go %s, not step by step"
                      % (direction, " → ".join(map(str, seen))))


# --------------------------------------------------------------- commands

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


def main(argv):
    cmd, args = argv[1], argv[2:]
    shots = os.environ.get("E2E_SHOTS")
    if cmd == "boxtext":  # boxtext <win>
        sys.stdout.write(box_text(args[0]))
    elif cmd == "boxicon":  # boxicon <win>
        print(box_icon(args[0]))
    elif cmd in ("preview", "play"):
        # preview <win> <prefix> [state=FILE] [pack=FILE]: waits through the
        #   preview, keeping what it saw in FILE, and checks the faces seen
        #   against the pictures in the pack;
        # play <win> <prefix> [state=FILE] [pairs=N] [mismatch] [buttons=1,3,2] [noresult]:
        #   plays N pairs (all by default), after watching the preview unless
        #   FILE holds it, and looks at the result window unless told not to;
        #   prints the presses made. <win> may be a board's place, "@X,Y".
        opts = dict(a.split("=", 1) if "=" in a else (a, "1") for a in args[2:])
        p = Player(args[0], shots, args[1])
        state = opts.get("state")
        if cmd == "play" and state and os.path.exists(state):
            p.load(state)
        else:
            p.watch_preview()
            if state:
                p.save(state)
        if "pack" in opts:
            p.check_mirrored(opts["pack"])
        if cmd == "play":
            pairs = int(opts.get("pairs", TILES // 2))
            p.play(buttons=[int(b) for b in opts.get("buttons", "1").split(",")],
                   mismatch="mismatch" in opts, pairs=pairs)
            if pairs == TILES // 2 and "noresult" not in opts:
                p.check_result()
                print("clicks=%d again=%s" % (p.clicks, p.again_link))
            else:
                print("clicks=%d" % p.clicks)
    elif cmd == "keyplay":  # keyplay <win> <prefix> state=FILE [pairs=N]: plays by the keys
        opts = dict(a.split("=", 1) for a in args[2:])
        p = KeyPlayer(args[0], shots, args[1])
        p.load(opts["state"])
        p.play(pairs=int(opts.get("pairs", TILES // 2)))
        print("turn keys=%d" % p.turn_keys)
    elif cmd == "keyresult":  # keyresult: the result window's links by the keys
        result_by_keys()
    elif cmd == "fade-in":  # fade-in <file>: finds the next window to fade in and
        # watches it, creating the file once it is looking
        watch_fade(first_fading(ready=args[0]), "in", from_first=True)
    elif cmd == "fade-out":  # fade-out <win> <file>: watches the window fade out,
        # creating the file once it is watching
        watch_fade(args[0], "out", ready=args[1])
    elif cmd == "damage":  # damage <pack> <entry> <bytes kept>: cuts one entry short
        damage(args[0], args[1], int(args[2]))
    elif cmd == "region":  # region <win> x0 y0 x1 y1: digest, colours, mean r g b
        w, h = geometry(args[0])[2:]
        s = Shot(args[0], w, h)
        box = list(map(int, args[1:5]))
        b = s.region(*box)
        print(digest(b), colours(b), *s.mean(*box))
    else:
        raise SystemExit("unknown command " + cmd)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)
