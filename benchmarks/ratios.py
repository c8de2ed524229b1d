#!/usr/bin/env python3
"""Turns Google Benchmark JSON from bounded_array_benchmark into ratio tables.

Usage: ratios.py RESULT.json [RESULT.json ...]

Benchmarks are named loop/size/path. Each path's time is its fastest
repetition: interference from the rest of a shared machine only ever adds
time, so the minimum is the steadiest figure. It is divided by the raw
pointer's time for the same loop and size in the same run, so each table
compares paths measured side by side.
The index view, which raw pointers lack, is divided by raw own_read.
"""
import json
import sys
from collections import defaultdict

BASELINE = "raw"
# Loops the raw pointer has no form of, and the raw loop they are measured against.
BASELINE_LOOP = {"index_view": "own_read"}
ORDER = ["element", "a[i]", "vector[]", "vector.at", "glibcxx-assert[]", "libc++-hardened[]", "boost::multi_array", "gsl::at"]


def load(path):
    with open(path) as f:
        data = json.load(f)
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        loop, size, access = b.get("run_name", b["name"]).split("/", 2)
        key = (loop, size, access)
        times[key] = min(times.get(key, b["cpu_time"]), b["cpu_time"])
    return data["context"], times


def table(times):
    paths, rows = [], defaultdict(dict)
    for (loop, size, access), t in times.items():
        if access not in paths:
            paths.append(access)
        rows[(size, loop)][access] = t
    known = [p for p in ORDER if p in paths]
    columns = known + sorted(p for p in paths if p not in ORDER and p != BASELINE)
    lines = ["| size | loop | raw ns | " + " | ".join(columns) + " |",
             "|---|---|---:|" + "---:|" * len(columns)]
    for size, loop in sorted(rows, key=lambda k: (k[0] != "4KiB", k[1])):
        row = rows[(size, loop)]
        base = rows.get((size, BASELINE_LOOP.get(loop, loop)), {}).get(BASELINE)
        cells = []
        for p in columns:
            cells.append("" if p not in row or not base else f"{row[p] / base:.2f}")
        base_text = f"{base:.4g}" if base else ""
        lines.append(f"| {size} | {loop} | {base_text} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    for path in argv[1:]:
        context, times = load(path)
        print(f"### {path}\n")
        print(f"{context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, {context.get('date')}\n")
        print(table(times))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
