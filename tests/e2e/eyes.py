#!/usr/bin/env python3
"""A player's eyes and hands for the end-to-end tests: screenshots of the
board cut into tiles, and a bot that watches the opening sweep and then
plays by what it saw; the screen itself is looked at through screen.py.

Usage: eyes.py <command> [args]; see main() at the bottom.
"""
import os
import pickle
import subprocess
import sys
import time
import zipfile

import screen
from screen import (BOARD_H, BOARD_W, NOT_MEASURED, RESULT_H, RESULT_W, TILE_H, TILE_W, TILES, Failure,
                    NotMeasured, Shot, box_icon, box_text, colours, digest, first_fading, geometry, log, near,
                    on_screen, rest_pointer, run, tile_centre, tile_origin, wait_window, watch_fade,
                    x_connection)

# Inside a face-up tile's mirrored face (x+1..x+71), clear of its edges.
CROP_X0, CROP_X1, CROP_Y0, CROP_Y1 = 10, 62, 10, 110
# Row 1 left to right, row 2 right to left, and so on.
SERPENTINE = [r * 9 + (c if r % 2 == 0 else 8 - c) + 1 for r in range(4) for c in range(9)]


def scaled(box, scale):
    """A box of the board's own pixels in the screen's, at Qt's scale factor."""
    return tuple(int(round(v * scale)) for v in box)


class BoardShot(Shot):
    """A screenshot of the board, cut into tiles; drawn at `scale`."""

    def __init__(self, win, scale=1):
        super().__init__(win, int(round(BOARD_W * scale)), int(round(BOARD_H * scale)))
        self.scale = scale

    def tile(self, n):
        x, y = tile_origin(n)
        return self.region(*scaled((x + CROP_X0, y + CROP_Y0, x + CROP_X1, y + CROP_Y1), self.scale))

    def tiles(self):
        return {n: self.tile(n) for n in range(1, TILES + 1)}


CLOCK = (8, 560, 125, 582)
INSTRUCTION = (128, 560, 700, 580)
# A second tile pressed later than this after the first showed its face may
# miss the first's one-second wait.
LATE = 0.8
# From the first tile's face to the next pair: its one-second wait and room
# for a loaded machine.
PAIR_REST = 2.0
# Longer than the last step of a turn (a 10 ms wait), even on a loaded machine.
FACE_STEP = 0.1
# Looks further apart than this may miss the whole preview after the backs.
SWEEP_MISSED = 3.0
# The screen undrawn for longer than this in the preview, longer than the
# hold, is a compositor that fell behind.
STALLED = 4.0
# The game shows more than half the tiles' backs for at least this long
# from the moment the board is there: a watch that saw them later began late.
BACKS_LATE = 4.0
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



# --------------------------------------------------------------- the player

class Player:
    def __init__(self, win, shots=None, prefix="board", scale=1):
        self.win = win
        self.scale = scale  # Qt's scale factor: the board's pixels to the screen's
        self.shots = shots
        self.prefix = prefix
        self.back = None  # crop of a face-down tile
        self.faces = {}  # tile -> crop seen in the preview
        self.pairs = []  # [(a, b)] with equal faces
        self.clicks = 0  # presses on tiles, ignored ones too
        self.found = set()
        self.before_last = None
        self.origin = None  # the board's place on the screen
        self.screen_before = None  # where to keep the screen as it was before the last pair

    def shot(self):
        return BoardShot(self.win, self.scale)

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
        frames = screen.Frames()
        s = self.poll("most tiles showing one patterned back", backs_laid, limit)
        backs_after = time.monotonic() - t0
        log("backs seen %.1fs after the watch began" % backs_after)
        self.keep(s, "backs")
        log("backs laid; back %s" % digest(self.back))

        sweep = []
        closest = [TILES + 1, None]  # the fewest backs seen, and that shot
        unpaired = []  # how the faces grouped when none showed the back
        clock = s.region(*scaled(CLOCK, self.scale))

        def all_up(s):
            sweep.append(s)
            crops = s.tiles()
            backs = sum(c == self.back for c in crops.values())
            if backs == TILES and s.region(*scaled(CLOCK, self.scale)) != clock:
                self.keep(s, "late")
                # The sweeps last seconds: only looks that far apart can
                # have missed them all.
                gap = max(t.time - t.since for t in sweep)
                if backs_after > BACKS_LATE:
                    raise NotMeasured("the backs were first seen %.1fs after the watch began: it began "
                                      "after the opening sweep was half over" % backs_after)
                if gap > SWEEP_MISSED:
                    raise NotMeasured("the preview passed while the looks came up to %.1fs apart" % gap)
                # Only the hold stands still for seconds: a longer time
                # undrawn is a compositor that could not keep up.
                stalled = frames.longest_gap()
                if stalled > STALLED:
                    raise NotMeasured("the preview passed while the screen went %.1fs undrawn "
                                      "(X server time)" % stalled)
                log("looks at most %.2fs apart, the screen at most %.2fs undrawn" % (gap, stalled))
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
        label_preview = hold.region(*scaled(INSTRUCTION, self.scale))
        log("faces seen: %s" % self.pairs)
        self.check_opening(sweep)

        closing = []

        def play_started(s):
            closing.append(s)
            return (all(self.state(s, n) == "back" for n in range(1, TILES + 1))
                    and s.region(*scaled(INSTRUCTION, self.scale)) != label_preview)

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
        cx, cy = scaled(tile_centre(n), self.scale)
        x_connection().click(self.origin[0] + cx, self.origin[1] + cy, button)
        if on_screen(self.win):
            # A compositor draws the pointer into the screenshots: off the
            # tiles. Through sway's XWayland a press is lost once the pointer
            # has left the board straight after one, so there it rests on
            # the board's right edge.
            if os.environ.get("E2E_POINTER_REST") == "edge":
                time.sleep(0.05)
                x_connection().move(self.origin[0] + int(BOARD_W * self.scale) - 3, self.origin[1] + 300)
            else:
                rest_pointer()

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
            x0, y0 = tile_origin(n)
            x, y, x1, y1 = scaled((x0, y0, x0 + TILE_W, y0 + TILE_H), self.scale)
            if any(x < r[2] and x1 > r[0] and y < r[3] and y1 > r[1] for r in hidden):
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

    def tile_look(self, n):
        """A look at tile n's face alone: far quicker than a shot of the
        board, so a loaded machine still sees the face soon after it shows.
        Where X knows the board's window, its own pixels are looked at too:
        what the game has drawn, which a busy compositor shows later."""
        x, y = tile_origin(n)
        bx, by = geometry(self.win)[:2]
        x0, y0, x1, y1 = scaled((x + CROP_X0, y + CROP_Y0, x + CROP_X1, y + CROP_Y1), self.scale)
        look = Shot.__new__(Shot)
        look.time = time.monotonic()
        look.crops = []
        if not on_screen(self.win):
            try:
                look.crops.append(x_connection().image(self.win, x0, y0, x1 - x0, y1 - y0))
            except Failure:
                pass  # a window of a depth not read
        look.crops.append(x_connection().image("root", bx + x0, by + y0, x1 - x0, y1 - y0))
        return look

    def taken(self, n, limit=0.5):
        """Whether tile n leaves its back within limit s of a press."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if any(c != self.back for c in self.tile_look(n).crops):
                return True
            time.sleep(0.01)
        return False

    def wait_face(self, n, limit=10):
        deadline = time.monotonic() + limit
        since = time.monotonic()
        while True:
            s = self.tile_look(n)
            s.since = since
            if self.faces.get(n) in s.crops:
                break
            since = s.time
            if time.monotonic() > deadline:
                self.keep(self.shot(), "timeout")
                raise Failure("tile %d face up: not seen within %ss" % (n, limit))
            time.sleep(0.01)
        # The face is drawn one step before its turn ends: a press in that
        # step is still ignored, as it is for a player. A fast screenshot can
        # land in it, so the press waits the step out.
        time.sleep(FACE_STEP)
        return s

    def play_pair(self, a, b, button=1, last=False):
        hidden = UNDER_RESULT if last else set()
        for attempt in range(3):
            self.click(a, button)
            seen_a = self.wait_face(a)
            self.click(b, button)
            self.clicks += 2
            # A busy game may still be in the first tile's last step, where
            # a press is ignored: a player presses again.
            if not self.taken(b) and self.faces.get(a) in self.tile_look(a).crops:
                log("the press on %d was not taken while %d showed its face: pressed again" % (b, a))
                self.click(b, button)
                self.clicks += 1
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
            raise NotMeasured("three presses on %d came too late after %d showed its face: "
                              "the game's second could not be met on this machine" % (b, a))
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
            raise NotMeasured("three tries at a wrong guess came too late: "
                              "the game's second could not be met on this machine")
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
                if self.screen_before:
                    screen.screen().save(self.screen_before)
            s = self.play_pair(a, b, buttons[i % len(buttons)], last=i == TILES // 2 - 1)
            if i == 0:
                self.keep(s, "first-pair")
            log("pair %d: %d+%d" % (i + 1, a, b))

    def check_result(self, limit=30):
        """The result window: centred on the board, its corners cut out, its
        texts drawn inside its shape, its links lit under the mouse."""
        result = wait_window("Результат", limit)
        bx, by = geometry(self.win)[:2]
        x, y, w, h = placed(result)
        if (w, h) != (RESULT_W, RESULT_H):
            raise Failure("the result window is %dx%d" % (w, h))
        # Centred as QRect::center() rounds: half of (size - 1).
        rx, ry = (BOARD_W - 1) // 2 - RESULT_W // 2, (BOARD_H - 1) // 2 - RESULT_H // 2
        if (x - bx, y - by) != (rx, ry):
            fx, fy, fw, fh = x_connection().frame(result)
            # Where a window manager frames it regardless, it is the frame
            # that is centred.
            framed = (fx + fw / 2 - (bx + BOARD_W / 2), fy + fh / 2 - (by + BOARD_H / 2))
            if not (os.environ.get("DESKTOP_TITLEBARS") == "forced" and (fw, fh) != (w, h)
                    and all(abs(d) <= 2 for d in framed)):
                raise Failure("the result window is at %+d%+d of the board, not %+d%+d, once the window "
                              "manager has placed it (its frame %dx%d at %d,%d)"
                              % (x - bx, y - by, rx, ry, fw, fh, fx, fy))
            log("the result window's frame is centred on the board, %+.1f%+.1f" % framed)
        rest_pointer()
        sw, sh = geometry("root")[2:]
        behind = self.before_last
        # What lies behind the window is the board where the window stands,
        # which is off the centre by the frame where the frame is centred.
        ox, oy = x - bx, y - by

        def texts_in_shape(s):
            """The problems seen, empty when all is well."""
            problems = []
            for px, py in [(0, 0), (1, 1), (2, 2), (w - 1, 0), (w - 2, 1), (0, h - 1), (1, h - 2),
                           (w - 1, h - 1), (w - 2, h - 2)]:
                if s.pixel(x + px, y + py) != behind.pixel(ox + px, oy + py):
                    problems.append("corner pixel (%d,%d) drawn" % (px, py))
            for name, (x0, y0, x1, y1), colour in RESULT_TEXTS:
                n = 0
                for py in range(y0, y1):
                    for px in range(x0, x1):
                        p = s.pixel(x + px, y + py)
                        if near(p, colour) and p != behind.pixel(ox + px, oy + py):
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
            mask = link_mask(s, screen.LINKS[1][1])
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
        for name, (x0, y0, x1, y1) in screen.LINKS:
            x_connection().move(x + x0 + 8, y + y0 + 8)

            def lit(s, colour):
                return sum(near(s.pixel(x + px, y + py), colour)
                           for py in range(y0, y1) for px in range(x0, x1)) >= 15

            self.poll("link %s red under the mouse" % name,
                      lambda _: lit(Shot("root", sw, sh), (255, 0, 0)), 10)
            rest_pointer()
            self.poll("link %s yellow again" % name,
                      lambda _: lit(Shot("root", sw, sh), (255, 255, 0)), 10)
        log("result window centred, shaped, texts inside, links lit under the mouse")
        return result



def placed(win, still=1.0, limit=10):
    """x, y, width, height of window `win` once the window manager has done
    moving it: the same for `still` s, looked at for up to `limit` s."""
    deadline = time.monotonic() + limit
    last, since = geometry(win), time.monotonic()
    while time.monotonic() - since < still:
        if time.monotonic() > deadline:
            raise Failure("window %s was still moving after %ss (now at %s)" % (win, limit, last))
        time.sleep(0.1)
        now = geometry(win)
        if now != last:
            last, since = now, time.monotonic()
    return last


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
                     for _, (x0, y0, x1, y1) in screen.LINKS)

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


# --------------------------------------------------------------- the installed board

# The centre of a face, where a fixture picture is one solid colour.
CENTRE = (26, 45, 47, 76)
# JPEG in the pack and scaling on the way to the tile shift a solid colour
# a little; the fixture colours are far further apart than this.
TOLERANCE = 40


def scaled_region(shot, n, box, scale):
    x0, y0 = tile_origin(n, scale)
    return shot.region(x0 + box[0] * scale, y0 + box[1] * scale, x0 + box[2] * scale, y0 + box[3] * scale)


def solid(b):
    """The median colour of a region, or None when it is not one colour."""
    px = [tuple(b[i:i + 3]) for i in range(0, len(b), 3)]
    med = tuple(sorted(p[k] for p in px)[len(px) // 2] for k in range(3))
    close = sum(1 for p in px if near(p, med, TOLERANCE))
    return med if close >= 0.95 * len(px) else None


def in_pairs(shot, scale):
    groups = {}
    for n in range(1, TILES + 1):
        groups.setdefault(scaled_region(shot, n, (CROP_X0, CROP_Y0, CROP_X1, CROP_Y1), scale), []).append(n)
    if len(groups) == TILES // 2 and all(len(g) == 2 for g in groups.values()):
        return "18 pairs: %s" % sorted(tuple(g) for g in groups.values())
    return None


def in_colours(wanted):
    def test(shot, scale):
        found = {c: [] for c in wanted}
        for n in range(1, TILES + 1):
            got = solid(scaled_region(shot, n, CENTRE, scale))
            if got is None:
                return None
            close = [c for c in wanted if near(got, c, TOLERANCE)]
            if len(close) != 1:
                return None
            found[close[0]].append(n)
        if any(len(t) != 2 for t in found.values()):
            return None
        return "each colour on two tiles: %s" % " ".join(
            "%02x%02x%02x:%s" % (c + (t,)) for c, t in found.items())
    return test


def poll_board(win, scale, limit, path, test):
    """Screenshots of board window `win`, drawn at `scale`, until test finds
    what it looks for; that screenshot is saved as `path`, or on failure the
    last one with -timeout before the extension."""
    deadline = time.monotonic() + limit
    while True:
        shot = Shot(win, BOARD_W * scale, BOARD_H * scale)
        seen = test(shot, scale)
        if seen:
            shot.save(path)
            print("# " + seen)
            return
        if time.monotonic() > deadline:
            shot.save(path.replace(".png", "-timeout.png"))
            raise Failure("not seen within %ss; last screenshot %s" % (limit, path.replace(".png", "-timeout.png")))
        time.sleep(0.05)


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
        # play <win> <prefix> [state=FILE] [pairs=N] [mismatch] [buttons=1,3,2] [noresult] [before=PNG]:
        #   plays N pairs (all by default), after watching the preview unless
        #   FILE holds it, and looks at the result window unless told not to;
        #   prints the presses made; PNG keeps the screen as it was before the last
        #   pair. <win> may be a board's place, "@X,Y". Both take [scale=F], Qt's
        #   scale factor, for a board drawn at F times its size (with noresult).
        opts = dict(a.split("=", 1) if "=" in a else (a, "1") for a in args[2:])
        p = Player(args[0], shots, args[1], float(opts.get("scale", 1)))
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
            p.screen_before = opts.get("before")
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
    # Where X knows no window of the game, found by their pixels:
    elif cmd == "appear":  # appear <file>: creates the file once looking; prints the
        # board's place, "@X,Y", and how many levels it showed between none and all
        # ("any": what appears may be more than the board, whose place is then "-")
        # and the longest gap between looks while it came
        place, levels, gap = screen.appear(args[0], exact="any" not in args[1:])
        print("%s %d %.3f" % ("@%d,%d" % place if place else "-", len(levels) - 2, gap))
    elif cmd == "place":  # place <bare.png>: "@X,Y" of the board on the screen, against
        # a screenshot of it without one
        print("@%d,%d" % screen.board_place(args[0]))
    elif cmd == "placed":  # placed <win>: "X Y WIDTH HEIGHT" once the window manager is done
        print(*placed(args[0]))
    elif cmd == "keyless":  # keyless <file or -> RRGGBB...: no pixel of these colours
        # in the screenshot, or on the screen now
        screen.keyless(args[0], [screen.colour(c) for c in args[1:]])
    elif cmd == "about":  # about <board> <key> [caption]: prints the box's centre against
        # the board's, and against the screen's
        x0, y0, x1, y1 = screen.about(args[0], args[1], "caption" in args[2:])
        bx, by = on_screen(args[0])
        sw, sh = geometry("root")[2:]
        print("%.1f %.1f %.1f %.1f" % ((x0 + x1) / 2 - (bx + BOARD_W / 2), (y0 + y1) / 2 - (by + BOARD_H / 2),
                                       (x0 + x1) / 2 - sw / 2, (y0 + y1) / 2 - sh / 2))
    elif cmd == "result":  # result <board> <background.bmp> [before=PNG] RRGGBB...: prints "X Y"
        before = [a[7:] for a in args[2:] if a.startswith("before=")]
        keys = [screen.colour(c) for c in args[2:] if not c.startswith("before=")]
        rx, ry = screen.result(args[0], args[1], keys, before[0] if before else None)
        screen.hover(rx, ry)
        print(rx, ry)
    elif cmd == "exitlink":  # exitlink <X> <Y> RRGGBB: the exit link of the result
        # window at X,Y shows that colour
        screen.chosen(int(args[0]), int(args[1]), screen.colour(args[2]))
    elif cmd == "cutout":  # cutout @X,Y <shown.png> <behind.png> <background.bmp> RRGGBB <name>:
        # what the outline of the board at X,Y cuts shows the screen behind
        screen.see_through(args[0], args[1], args[2], args[3], screen.colour(args[4]), args[5])
    elif cmd == "frame":  # frame <win>: "X Y WIDTH HEIGHT" of the window manager's frame
        print(*x_connection().frame(args[0]))
    # The installed game's board, at a scale:
    elif cmd == "pairs":  # pairs <win> <scale> <limit-s> <png>: waits for the hold after
        # the opening sweep, 36 tiles in 18 pairs of equal pictures
        poll_board(args[0], int(args[1]), float(args[2]), args[3], in_pairs)
    elif cmd == "colours":  # colours <win> <limit-s> <png> <rrggbb>...: waits until every
        # tile shows one of the solid colours, each on exactly two tiles
        poll_board(args[0], 1, float(args[1]), args[2], in_colours([screen.colour(h) for h in args[3:]]))
    else:
        raise SystemExit("unknown command " + cmd)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except NotMeasured as e:
        print("NOT MEASURED: %s" % e, file=sys.stderr)
        sys.exit(NOT_MEASURED)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)
