#!/usr/bin/env python3
"""Turns Google Benchmark JSON from parallel_heat_benchmark into a scaling table.

Usage: parallel_ratios.py RESULT.json [RESULT.json ...]

Benchmarks are named heat/size/threads/path. Each path's time is its
fastest repetition over all the files given (the rest of a shared machine
only ever adds time). Per size and thread count the table gives the raw
pointers' time, every other path's time over it, and the speed-up of the
raw and the library paths over their own times on one thread; the serial
path runs on one thread only.
"""
import json
import sys
from collections import defaultdict

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
PATHS = ["library", "library_shared", "serial"]


def size_bytes(size):
    number, unit = size[:-3], size[-3:]
    return float(number) * {"KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}[unit]


def read(name):
    fastest = defaultdict(lambda: float("inf"))
    with open(name) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") == "aggregate":
                continue
            _, size, threads, path = b.get("run_name", b["name"]).split("/")[:4]
            key = (size, int(threads), path)
            fastest[key] = min(fastest[key], b["real_time"] * UNIT[b["time_unit"]])
    return fastest


def main(files):
    runs = [read(name) for name in files]
    fastest = {key: min(run[key] for run in runs if key in run) for run in runs for key in run}
    print("| size | threads | raw (ms) | " + " | ".join(f"{p} / raw" for p in PATHS) +
          " | library / raw, per run | raw speed-up | library speed-up |")
    print("|---|---:|---:|" + "---:|" * len(PATHS) + "---:|---:|---:|")
    for size in sorted({k[0] for k in fastest}, key=size_bytes):
        counts = sorted({k[1] for k in fastest if k[0] == size})
        one = counts[0]
        for n in counts:
            raw = fastest[(size, n, "raw")]
            cells = [f"{fastest[(size, n, p)] / raw:.2f}" if (size, n, p) in fastest else "-" for p in PATHS]
            each = [run[(size, n, "library")] / run[(size, n, "raw")] for run in runs]
            print(f"| {size} | {n} | {raw * 1e3:.3f} | " + " | ".join(cells) +
                  f" | {min(each):.2f}-{max(each):.2f}"
                  f" | {fastest[(size, one, 'raw')] / raw:.2f}"
                  f" | {fastest[(size, one, 'library')] / fastest[(size, n, 'library')]:.2f} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
