#!/usr/bin/env python3
"""The floors of the game's code, and a check that no include climbs them.

A folder may include its own files and those of the floors below it, never
one of its own floor or above: the rules know nothing of the windows that
tell them, the board nothing of the result window over it. Everything that
is not the game (tools, tests, benchmarks, fuzzers) stands on top.

Usage: check.py SOURCE_DIR. Prints each include that climbs and exits 1.
"""
import pathlib
import re
import sys

# From the lowest floor up; folders on one floor may not include each other.
FLOORS = [
    ["format"],                # the pack format, shared with the tools
    ["media"],                 # outside files, pictures, sound
    ["ui"],                    # the thin layer every window uses
    ["rules"],                 # the game's rules and figures
    ["ruleswindow"],           # the rules window and its text
    ["progress", "board"],     # the record of games; the board and the game
    ["result"],                # the result window
    ["main.cpp", "tools", "tests", "bench", "fuzz"],  # programs and checks
]
FLOOR = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
GAME = [folder for folders in FLOORS[:-1] for folder in folders] + ["main.cpp"]

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def climbs(root: pathlib.Path):
    for top in GAME:
        where = root / top
        files = [where] if where.is_file() else sorted(p for p in where.rglob("*") if p.suffix in {".h", ".cpp", ".c"})
        for path in files:
            own = top
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1).split("/")[0]
                if target not in FLOOR or target == own:
                    continue
                if FLOOR[target] >= FLOOR[own]:
                    yield f"{path.relative_to(root)}:{number}: {own} includes {m.group(1)}, on floor {FLOOR[target]} of {own}'s {FLOOR[own]}"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    missing = [top for top in GAME if not (root / top).exists()]
    if missing:
        print("no such folder: " + ", ".join(missing))
        return 1
    found = list(climbs(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) climb the floors")
        return 1
    print("no include climbs: " + " < ".join("/".join(f) for f in FLOORS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
