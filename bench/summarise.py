#!/usr/bin/env python3
"""Prints the benchmark figures as a table: each figure's median, min and max
over the repeated runs, its reference from the same runs, the ratio of the
medians and whether it meets its target.

Usage: summarise.py RESULTS MICRO_JSON
RESULTS holds the "BENCH {json}" lines of the whole-run programs; MICRO_JSON
is Google Benchmark's --benchmark_out with repetitions.
"""
import json
import statistics
import sys


def load_runs(path):
    runs = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("BENCH "):
                row = json.loads(line[6:])
                runs.setdefault(row["kind"], []).append(row)
    return runs


def field(runs, kind, key, scale=1.0):
    return [r[key] * scale for r in runs.get(kind, []) if not r.get("failed") and r.get(key, -1) >= 0]


def micro_times(path):
    """CPU time per repetition in ms, by benchmark name. The code measured is
    single-threaded, so CPU time is its work; the wall clock also counts the
    time other programs on this shared machine held the core."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = (b["run_name"] if "run_name" in b else b["name"]).split("/")[0]
        times.setdefault(name, []).append(b["cpu_time"] * scale[b["time_unit"]])
    return times


def stats(values):
    if not values:
        return None
    return statistics.median(values), min(values), max(values)


def fmt(v):
    if v is None:
        return "-"
    if abs(v) >= 100:
        return f"{v:.0f}"
    if abs(v) >= 10:
        return f"{v:.1f}"
    return f"{v:.3g}"


ROWS = []


def row(name, unit, values, ref_name, ref_values, target_text, met, ratio=None):
    s, r = stats(values), stats(ref_values)
    if ratio is None and s and r and r[0]:
        ratio = s[0] / r[0]
    ROWS.append((name, unit, s, ref_name, r, ratio, target_text,
                 "-" if s is None or r is None or ratio is None else ("yes" if met(s, ratio) else "NO"),
                 len(values)))


def main():
    runs = load_runs(sys.argv[1])
    micro = micro_times(sys.argv[2])

    # Start-up: spawn to the first frame on the screen, and in-process from
    # exec to the first frame handed to the X server.
    row("start-up, seen on screen", "ms", field(runs, "game-watch-startup", "startup_ms"),
        "bare window", field(runs, "bare-watch", "startup_ms"),
        "<= 1.2x bare", lambda s, q: q <= 1.2)
    row("start-up, in process", "ms", field(runs, "game-inproc-startup", "startup_ms"),
        "bare window", field(runs, "bare-inproc", "startup_ms"),
        "<= 1.2x bare", lambda s, q: q <= 1.2)
    row("  start-up, in process", "ms", field(runs, "game-inproc-startup", "startup_ms"),
        "bare window + 1 label", field(runs, "bare-text-inproc", "startup_ms"), "(info)", lambda s, q: True)
    row("  start-up, in process", "ms", field(runs, "game-inproc-startup", "startup_ms"),
        "bare + label + SDL2", field(runs, "bare-sound-inproc", "startup_ms"), "(info)", lambda s, q: True)
    row("  CPU time to the first frame", "ms", field(runs, "game-inproc-startup", "startup_cpu_ms"),
        "bare window", field(runs, "bare-inproc", "startup_cpu_ms"), "(info)", lambda s, q: True)

    waits = [15050.0]
    row("start sequence wall, on screen", "ms", field(runs, "game-watch", "wall_ms"),
        "sum of waits", waits, "<= 1.03x", lambda s, q: q <= 1.03)
    row("start sequence wall, in process", "ms", field(runs, "game-inproc", "wall_ms"),
        "sum of waits", waits, "<= 1.03x", lambda s, q: q <= 1.03)
    row("  of which fade-in, in process", "ms", field(runs, "game-inproc", "fade_ms"),
        "51 x 10 ms", [510.0], "(info)", lambda s, q: True)

    def share(kind, cpu, wall):
        return [r[cpu] / r[wall] * 100 for r in runs.get(kind, [])
                if not r.get("failed") and r.get(cpu, -1) >= 0 and r.get(wall, 0) > 0]

    cpu_start = share("game-watch", "cpu_start_ms", "wall_ms")
    row("CPU during start sequence, all threads", "% of wall", cpu_start, "limit", [2.5],
        "<= 2.5 %", lambda s, q: s[0] <= 2.5, ratio=stats(cpu_start)[0] / 2.5 if cpu_start else None)
    cpu_start_in = share("game-inproc", "cpu_start_ms", "wall_ms")
    row("CPU during start sequence, in process", "% of wall", cpu_start_in, "limit", [2.5],
        "<= 2.5 %", lambda s, q: s[0] <= 2.5, ratio=stats(cpu_start_in)[0] / 2.5 if cpu_start_in else None)
    idle = share("game-watch", "idle_cpu_ms", "idle_wall_ms")
    row("CPU idle in play, 10 s", "% of wall", idle, "limit", [0.3],
        "<= 0.3 %", lambda s, q: s[0] <= 0.3, ratio=stats(idle)[0] / 0.3 if idle else None)

    row("press -> first repaint, p95", "ms", field(runs, "game-inproc", "press_p95_ms"),
        "one turning step", [10.0], "<= 1.5x", lambda s, q: q <= 1.5)
    row("  press -> first repaint, p50", "ms", field(runs, "game-inproc", "press_p50_ms"),
        "one turning step", [10.0], "(info)", lambda s, q: True)
    row("  press -> first repaint, max", "ms", field(runs, "game-inproc", "press_max_ms"),
        "one turning step", [10.0], "(info)", lambda s, q: True)

    runs_t, literal = micro.get("BM_ShapeRuns", []), micro.get("BM_ShapeLiteral", [])
    speedup = statistics.median(literal) / statistics.median(runs_t) if runs_t and literal else None
    row("window shape from backfon1", "ms", runs_t, "literal, -= per pixel", literal,
        ">= 100x faster, < 1 ms", lambda s, q: s[0] < 1.0 and speedup >= 100, ratio=speedup)
    oval, oval_literal = micro.get("BM_ShapeRunsOval", []), micro.get("BM_ShapeLiteralOval", [])
    oval_speedup = (statistics.median(oval_literal) / statistics.median(oval)
                    if oval and oval_literal else None)
    row("  window shape, oval cut-out (1/5 key)", "ms", oval, "literal, -= per pixel", oval_literal,
        ">= 100x faster, < 1 ms", lambda s, q: s[0] < 1.0 and oval_speedup >= 100, ratio=oval_speedup)
    row("  every pixel vs key, no region", "ms", micro.get("BM_ShapeKeyScan", []),
        "literal, -= per pixel", literal, "(floor, info)", lambda s, q: True,
        ratio=(statistics.median(literal) / statistics.median(micro["BM_ShapeKeyScan"])
               if literal and micro.get("BM_ShapeKeyScan") else None))
    jpeg = micro.get("BM_LibjpegAlone", [])
    row("pack open + 19 pictures decoded", "ms", micro.get("BM_PackAndPictures", []),
        "libjpeg alone", jpeg, "<= 1.5x", lambda s, q: q <= 1.5)
    for name, label in (("BM_PackOpen", "  of which openPack"), ("BM_ReadEntries", "  of which 19 entries read"),
                        ("BM_DecodeJpeg", "  of which 19 decodes")):
        row(label, "ms", micro.get(name, []), "libjpeg alone", jpeg, "(info)", lambda s, q: True)

    row("peak memory (VmHWM), whole game", "MB", field(runs, "game-watch", "hwm_kb", 1 / 1024),
        "bare window", field(runs, "bare-watch", "hwm_kb", 1 / 1024), "<= 1.5x", lambda s, q: q <= 1.5)
    row("  peak memory, whole game", "MB", field(runs, "game-watch", "hwm_kb", 1 / 1024),
        "bare + label + sound open", field(runs, "bare-sound-watch", "hwm_kb", 1 / 1024), "(info)",
        lambda s, q: True)
    row("  peak memory at ready", "MB", field(runs, "game-watch", "hwm_ready_kb", 1 / 1024),
        "bare window", field(runs, "bare-watch", "hwm_kb", 1 / 1024), "(info)", lambda s, q: True)
    row("  of it: file pages (libraries, fonts)", "MB", field(runs, "game-watch", "file_kb", 1 / 1024),
        "bare window", field(runs, "bare-watch", "file_kb", 1 / 1024), "(info)", lambda s, q: True)
    row("  of it: private pages (heap, images)", "MB", field(runs, "game-watch", "anon_kb", 1 / 1024),
        "bare window", field(runs, "bare-watch", "anon_kb", 1 / 1024), "(info)", lambda s, q: True)

    head = ("figure", "unit", "median", "min", "max", "reference", "ref median", "ref min", "ref max",
            "ratio", "target", "met", "n")
    table = [head]
    for name, unit, s, ref, r, ratio, target, met, n in ROWS:
        table.append((name, unit, *(fmt(v) for v in (s or (None,) * 3)), ref,
                      *(fmt(v) for v in (r or (None,) * 3)),
                      "-" if ratio is None else f"{ratio:.3g}", target, met, str(n)))
    widths = [max(len(t[i]) for t in table) for i in range(len(head))]
    for i, t in enumerate(table):
        print("  ".join(c.ljust(w) if j in (0, 1, 5, 10) else c.rjust(w) for j, (c, w) in enumerate(zip(t, widths))))
        if i == 0:
            print("  ".join("-" * w for w in widths))

    print()
    for kind in ("bare-inproc", "bare-sound-inproc", "game-inproc-startup"):
        steps = [r["steps_ms"] for r in runs.get(kind, []) if not r.get("failed")]
        if steps:
            print(f"start-up steps of {kind}, median ms:",
                  ", ".join(f"{k} {statistics.median(s[k] for s in steps):.1f}" for k in steps[0]))

    lost = sum(r.get("lost", 0) for r in runs.get("game-inproc", []))
    failed = sum(1 for rs in runs.values() for r in rs if r.get("failed"))
    print(f"\npresses without a repaint: {lost}; runs that failed to measure: {failed}")
    for r in runs.get("game-watch", []):
        if not r.get("failed"):
            print("idle CPU by thread (ms in 10 s):", json.dumps(r["idle_threads"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
