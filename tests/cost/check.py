#!/usr/bin/env python3
"""Counts what one path a player waits for costs and holds it to baseline.txt.

The path runs twice at once: natively, with the tally preloaded (bytes
allocated, peak heap, pages first touched (faulted in, or filled in one
call), entries read, pictures decoded),
and under callgrind (instructions). Each count is printed beside its
baseline; the check fails when one grows past its margin.

  check.py PATH --driver D --tally T --pack-tool P --game DIR --baseline B --work W
  TIMPA_COST_RECORD=1   write this path's counts into the baseline instead
  TIMPA_COST_REPEAT=n   run n times and print each count's spread (no check)
"""
import argparse
import fcntl
import os
import platform
import re
import shutil
import subprocess
import sys

# How far a count may grow past its baseline. Instructions, bytes and pages
# move a little with the libraries' own work; reads and decodes are exact.
MARGINS = {
    "instructions": 0.10,
    "instructions_main": 0.10,
    "alloc_bytes": 0.10,
    # The start-up's threads free their working buffers in an order of
    # their own: its peak heap spreads by up to 7 % between runs.
    "peak_heap": 0.15,
    "minflt": 0.10,
    "pages_populated": 0.10,
    "peak_rss_kb": 0.10,
    "entry_reads": 0.0,
    "pictures_decoded": 0.0,
    "threads_started": 0.0,
}
# And at least this much: a section that touches few pages of its own
# meets a few more or fewer when the heap before it was laid out otherwise.
# The start-up starts 6 or 7 threads as its own threads race (one of the
# libraries' own helpers comes or not); Qt's drawing threads come eight at
# a time.
SLACK = {"minflt": 32, "threads_started": 1}
# At twice the density, against the same at 1: the start-up's work on the
# main thread, which the first frame waits for (the background and the
# surface are made on threads of their own meanwhile), and its peak memory,
# libraries and all. The peak heap is printed beside them: four times the
# pixels of the background and the surface are most of the heap at 2.
# The peak memory measures 1.290 to 1.292 x since a dense picture stopped
# rounding up to whole large pages.
DENSITY_LIMITS = [("startup.instructions_main", 1.10), ("startup.peak_rss_kb", 1.30)]
DENSITY_SHOWN = ["startup.instructions", "startup.peak_heap"]

# Each path: the driver's arguments, the sections it marks, and whether it
# is counted from the process's start (the start-up) or only where marked.
PATHS = {
    "pack": (["pack"], ["pack"], False),
    "outline": (["outline"], ["outline"], False),
    "startup": (["startup"], ["startup_app", "first_frame"], True),
    "start_sequence": (["start_sequence"], ["start_sequence"], False),
    "turn": (["turn"], ["turn"], False),
    "result": (["result"], ["result"], False),
    "progress": (["progress", "{work}"], ["progress"], False),
    "timpa_pack": (None, ["timpa_pack"], True),
}
FACTORS = {"startup": ["1", "2"]}


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def prepare(args, where):
    os.makedirs(where, exist_ok=True)
    for pack in ("blq.dll", "blx.dll"):
        shutil.copyfile(os.path.join(args.game, pack), os.path.join(where, pack))
    with open(os.path.join(where, "lbf.me"), "w") as f:
        f.write("false")


def command(args, path, work):
    driver_args, _, _ = PATHS[path]
    if driver_args is None:
        photos = os.path.join(work, "photos")
        if os.path.isdir(photos):
            shutil.rmtree(photos)
        subprocess.run([args.driver, "photos", photos], check=True, env=base_env(args, "1"))
        return [args.pack_tool, "--base", os.path.join(args.game, "blq.dll"), photos,
                os.path.join(work, "out.dll")]
    return [args.driver] + [a.format(work=work) for a in driver_args]


def base_env(args, factor):
    env = dict(os.environ)
    env.update(QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy", QT_HASH_SEED="0",
               TIMPA_GAME_DIR=args.game, QT_SCALE_FACTOR=factor, LC_ALL="C.UTF-8")
    env.pop("TIMPA_COST_WHOLE", None)
    return env


def start(args, path, factor, run):
    """Starts the native and the callgrind run; gives what to wait for."""
    work = os.path.join(args.work, "x%s-%d" % (factor, run))
    if os.path.isdir(work):
        shutil.rmtree(work)
    procs = []
    kinds = ["native", "callgrind"] + (["callgrind_main"] if path == "startup" else [])
    for kind in kinds:
        where = os.path.join(work, kind)
        prepare(args, where)
        cmd = command(args, path, where) if kind == "native" else []
        env = base_env(args, factor)
        env["LD_PRELOAD"] = args.tally
        env["TIMPA_COST_OUT"] = os.path.join(where, "tally.txt")
        if PATHS[path][1] == ["timpa_pack"]:
            env["TIMPA_COST_WHOLE"] = "timpa_pack"
        if kind == "native":
            # Addresses the same on every run, as they are under valgrind.
            cmd = ["setarch", platform.machine(), "-R"] + cmd
        else:
            at_start = "yes" if PATHS[path][2] else "no"
            cmd = ["valgrind", "--tool=callgrind", "--instr-atstart=" + at_start,
                   "--callgrind-out-file=" + os.path.join(where, "callgrind.out")]
            if kind == "callgrind_main":
                cmd.append("--separate-threads=yes")
            cmd += command(args, path, where)
        log = open(os.path.join(where, "log.txt"), "w")
        procs.append((kind, where, subprocess.Popen(cmd, cwd=where, env=env, stdout=log, stderr=subprocess.STDOUT)))
    return procs


def finish(procs, whole):
    counts = {}
    for kind, where, proc in procs:
        if proc.wait() != 0:
            with open(os.path.join(where, "log.txt")) as f:
                sys.stdout.write(f.read()[-4000:])
            fail("the %s run ended with status %d (%s)" % (kind, proc.returncode, where))
        if kind == "native":
            with open(os.path.join(where, "tally.txt")) as f:
                for line in f:
                    section, count, value = line.rsplit(" ", 2)
                    counts[(section, count)] = int(value)
        else:
            count = "instructions"
            for name in os.listdir(where):
                if not name.startswith("callgrind.out"):
                    continue
                if kind == "callgrind_main":
                    # One file a thread; the first is the main thread's.
                    if not name.endswith("-01"):
                        continue
                    count = "instructions_main"
                trigger, total = None, 0
                with open(os.path.join(where, name)) as f:
                    for line in f:
                        m = re.match(r"desc: Trigger: Client Request: (\S+)", line)
                        if m:
                            trigger = m.group(1)
                        # A thread's "summary" after a dump is off by what the
                        # dump before held; "totals", the sum of the file's
                        # costs, is the part's own.
                        m = re.match(r"totals: (\d+)", line)
                        if m:
                            total = int(m.group(1))
                if trigger is None and not whole:
                    continue  # the end of the process, past the last section
                key = (trigger or "whole", count)
                counts[key] = counts.get(key, 0) + total
    return counts


def summarise(path, counts, factor):
    """The counts of the path, by the names the baseline knows them by."""
    _, sections, _ = PATHS[path]
    at = "@" + factor if path in FACTORS else ""
    out, detail = {}, {}
    for (section, count), value in counts.items():
        if ":" in count:
            detail.setdefault(section, []).append((count, value))
    if path == "startup":
        # The start-up is both sections; its peaks are those at its end.
        first, app = "first_frame", "startup_app"
        for count in ("instructions", "instructions_main", "alloc_bytes", "minflt", "pages_populated",
                      "entry_reads", "pictures_decoded", "threads_started"):
            out["startup%s.%s" % (at, count)] = counts[(app, count)] + counts[(first, count)]
        out["startup%s.peak_heap" % at] = counts[(first, "peak_heap_process")]
        out["startup%s.peak_rss_kb" % at] = counts[(first, "peak_rss_kb")]
        for count in ("instructions", "instructions_main", "alloc_bytes", "peak_heap", "minflt", "pages_populated",
                      "entry_reads", "pictures_decoded"):
            out["first_frame%s.%s" % (at, count)] = counts[(first, count)]
    else:
        section = sections[0]
        if path == "timpa_pack":
            counts[(section, "instructions")] = sum(v for (s, c), v in counts.items() if c == "instructions")
        # The builder's photos are converted on as many of Qt's workers as
        # are free at the time; the game's own paths start a fixed number.
        threads = () if path == "timpa_pack" else ("threads_started",)
        for count in ("instructions", "alloc_bytes", "peak_heap", "minflt", "pages_populated", "entry_reads",
                      "pictures_decoded") + threads:
            out["%s.%s" % (section, count)] = counts[(section, count)]
    return out, detail


def measure(args, path, run=0):
    factors = FACTORS.get(path, ["1"])
    running = [(f, start(args, path, f, run)) for f in factors]
    results, details = {}, {}
    for f, procs in running:
        out, detail = summarise(path, finish(procs, PATHS[path][1] == ["timpa_pack"]), f)
        results.update(out)
        for section, items in detail.items():
            details["%s@%s" % (section, f) if path in FACTORS else section] = items
    return results, details


def read_baseline(path):
    values = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, value = line.split()
                values[name] = int(value)
    return values


def record(path, results):
    with open(path, "r+") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        lines = f.read().splitlines()
        header = [l for l in lines if l.startswith("#") or not l.strip()]
        values = {l.split()[0]: l.split()[1] for l in lines if l.strip() and not l.startswith("#")}
        values.update({k: str(v) for k, v in results.items()})
        width = max(len(k) for k in values)
        f.seek(0)
        f.truncate()
        f.write("\n".join(header).rstrip("\n") + "\n")
        for k in sorted(values):
            f.write("%-*s %s\n" % (width, k, values[k]))


def kind_of(name):
    return name.rsplit(".", 1)[1]


def compare(results, baseline):
    failed = []
    print("%-36s %14s %14s %8s %7s" % ("count", "baseline", "now", "change", "margin"))
    for name in sorted(results):
        now, kind = results[name], kind_of(name)
        margin = MARGINS[kind]
        if name not in baseline:
            print("%-36s %14s %14d %8s %7s  NOT IN BASELINE" % (name, "-", now, "", ""))
            failed.append(name + " has no baseline")
            continue
        base = baseline[name]
        change = (now - base) / base if base else (0.0 if now == 0 else float("inf"))
        verdict = ""
        if now > base + max(base * margin, SLACK.get(kind, 0)):
            verdict = "  GREW PAST ITS MARGIN"
            failed.append("%s grew from %d to %d (%+.1f %%, margin %.0f %%)" % (name, base, now, 100 * change, 100 * margin))
        elif base > 0 and now == 0:
            verdict = "  NOT SEEN (renamed? re-record)"
            failed.append("%s fell from %d to 0: the tally no longer sees it" % (name, base))
        elif change < -max(margin, 0.02):
            verdict = "  below: re-record the baseline"
        print("%-36s %14d %14d %+7.1f%% %6.0f%%%s" % (name, base, now, 100 * change, 100 * margin, verdict))
    return failed


def density(results):
    failed = []
    for name in DENSITY_SHOWN:
        section, count = name.split(".")
        one, two = results.get("%s@1.%s" % (section, count)), results.get("%s@2.%s" % (section, count))
        if one and two:
            print("at twice the density, %-28s %.3f x" % (name, two / one))
    for name, limit in DENSITY_LIMITS:
        section, count = name.split(".")
        one, two = results.get("%s@1.%s" % (section, count)), results.get("%s@2.%s" % (section, count))
        if one is None or two is None:
            continue
        ratio = two / one
        ok = ratio <= limit
        print("at twice the density, %-28s %.3f x (limit %.2f x)%s" % (name, ratio, limit, "" if ok else "  OVER"))
        if not ok:
            failed.append("%s at twice the density is %.3f x the same at 1, over %.2f x" % (name, ratio, limit))
    return failed


def main():
    p = argparse.ArgumentParser()
    p.add_argument("path", choices=sorted(PATHS) + ["density"])
    for opt in ("--driver", "--tally", "--pack-tool", "--game", "--baseline", "--work"):
        p.add_argument(opt, required=True)
    p.add_argument("--built-without-callgrind", action="store_true")
    args = p.parse_args()
    if not shutil.which("valgrind"):
        fail("valgrind is not installed, so no instruction can be counted (scripts/deps.sh test installs it)")
    if args.built_without_callgrind:
        fail("the tally was built without valgrind/callgrind.h (install valgrind, then configure again)")
    if not shutil.which("setarch"):
        fail("setarch (util-linux) is missing")

    measured = os.path.join(os.path.dirname(os.path.abspath(args.work)), "startup.counts")
    if args.path == "density":
        # What the start-up entry measured at both factors, held to the limits.
        if not os.path.exists(measured):
            fail("no counts of the start-up: run cost.startup first")
        with open(measured) as f:
            results = {l.split()[0]: int(l.split()[1]) for l in f}
        failed = density(results)
        if failed:
            print("\n".join(["FAIL:"] + ["  " + f for f in failed]))
            return 1
        print("within the limits")
        return 0

    def keep_for_density(results):
        if args.path == "startup":
            with open(measured, "w") as f:
                f.write("".join("%s %d\n" % kv for kv in sorted(results.items())))

    if args.path == "startup" and os.path.exists(measured):
        os.remove(measured)
    repeat = int(os.environ.get("TIMPA_COST_REPEAT", "1"))
    if repeat > 1:
        runs = [measure(args, args.path, i)[0] for i in range(repeat)]
        keep_for_density(runs[-1])
        print("%-36s %14s %14s %8s" % ("count", "min", "max", "spread"))
        for name in sorted(runs[0]):
            v = [r[name] for r in runs]
            spread = (max(v) - min(v)) / min(v) if min(v) else 0.0
            print("%-36s %14d %14d %7.2f%%" % (name, min(v), max(v), 100 * spread))
        return 0

    results, details = measure(args, args.path)
    keep_for_density(results)
    for section in sorted(details):
        items = sorted(details[section])
        read = [(c.split(":", 1)[1], v) for c, v in items if c.startswith("entry_reads:")]
        decoded = [v for c, v in items if c.startswith("pictures_decoded:")]
        if read:
            print("%s: entries read: %s" % (section, ", ".join("%s x%d" % kv for kv in read)))
        if decoded:
            print("%s: %d pictures decoded, %d of them more than once" % (section, len(decoded), sum(v > 1 for v in decoded)))
        again = [(c, v) for c, v in items if v > 1]
        if again:
            print("%s: more than once: %s" % (section, ", ".join("%s x%d" % (c.split(":", 1)[1], v) for c, v in again)))
    if os.environ.get("TIMPA_COST_RECORD") == "1":
        record(args.baseline, results)
        print("recorded %d counts of %s in %s" % (len(results), args.path, args.baseline))
        for name in sorted(results):
            print("%-36s %14d" % (name, results[name]))
        return 0
    failed = compare(results, read_baseline(args.baseline))
    if failed:
        print("\n".join(["FAIL:"] + ["  " + f for f in failed]))
        print("If the growth is meant, re-record: TIMPA_COST_RECORD=1 ctest --test-dir build -L cost "
              "(or change the one line), and say why in the commit.")
        return 1
    print("every count within its margin")
    return 0


if __name__ == "__main__":
    sys.exit(main())
