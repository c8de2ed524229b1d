#!/usr/bin/env python3
"""Turns Google Benchmark JSON from bounded_array_benchmark into ratio tables.

Usage: ratios.py RESULT.json [RESULT.json ...]
       ratios.py --compare BEFORE.json AFTER.json

Benchmarks are named type/loop/size/path. Each path's time is its fastest
repetition: interference from the rest of a shared machine only ever adds
time, so the minimum is the steadiest figure. It is divided by the raw
pointer's time for the same element type, loop and size in the same run,
so each table compares paths measured side by side; there is one table per
element type. Loops the raw pointer has no form of are divided by the raw
loop that does the same work (BASELINE_LOOP).

Several files are one run split in parts (the in-cache and the
past-the-cache sizes, say), read together.

--compare lists, for every benchmark in both files, its time and its table
figure in the second divided by those in the first, and sums the spread
up: the layout check compares two builds of the same code this way, and two
runs of one build give the noise to hold that against. A busier machine
slows every time alike; the figures, ratios within one run, cancel that.
"""
import json
import statistics
import sys
from collections import defaultdict

BASELINE = "raw"
# Loops the raw pointer has no form of, and the raw loop they are measured against.
BASELINE_LOOP = {
    "index_view": "own_read",
    "view_read": "own_read",
    "view_write": "own_write",
    "section_read": "caller_read",
    "section_write": "caller_write",
}
ORDER = ["element", "a[i]", "a(i,j)", "shifted", "plain", "vector[]", "vector.at", "glibcxx-assert[]", "libc++-hardened[]",
         "mdspan-hardened", "boost::multi_array", "gsl::at"]
TYPES = ["int", "double", "pair"]
LOOPS = ["own_read", "own_write", "index_view", "range_for", "view_read", "view_write", "caller_read", "caller_write",
         "section_read", "section_write", "gather", "gather_copy", "construct", "rows_read", "rows_write", "columns_read",
         "columns_write", "block_read", "block_write", "rows3_read", "rows3_write", "stencil"]


def load(path):
    with open(path) as f:
        data = json.load(f)
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        key = tuple(b.get("run_name", b["name"]).split("/", 3))
        times[key] = min(times.get(key, b["cpu_time"]), b["cpu_time"])
    return data["context"], times


def rank(values, known):
    return sorted(values, key=lambda v: (known.index(v) if v in known else len(known), v))


def table(times, element):
    paths, rows = [], defaultdict(dict)
    for (kind, loop, size, access), t in times.items():
        if kind != element:
            continue
        if access not in paths:
            paths.append(access)
        rows[(size, loop)][access] = t
    columns = [p for p in rank(paths, ORDER) if p != BASELINE]
    lines = ["| size | loop | raw ns | " + " | ".join(columns) + " |",
             "|---|---|---:|" + "---:|" * len(columns)]
    for size, loop in sorted(rows, key=lambda k: (k[0] not in ("4KiB", "16KiB"), LOOPS.index(k[1]) if k[1] in LOOPS else 99, k[1])):
        row = rows[(size, loop)]
        base = rows.get((size, BASELINE_LOOP.get(loop, loop)), {}).get(BASELINE)
        cells = ["" if p not in row or not base else f"{row[p] / base:.2f}" for p in columns]
        base_text = f"{base:.4g}" if base else ""
        lines.append(f"| {size} | {loop} | {base_text} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def figures(times):
    """The table figures: each path's time over raw's for the same loop."""
    out = {}
    for (kind, loop, size, access), t in times.items():
        base = times.get((kind, BASELINE_LOOP.get(loop, loop), size, BASELINE))
        if access != BASELINE and base:
            out[(kind, loop, size, access)] = t / base
    return out


def summary(label, changes):
    spread = [abs(c - 1) for c in changes]
    return (f"{label}: {len(changes)}, median |change| {statistics.median(spread):.1%}, largest {max(spread):.1%}, "
            f"{sum(s > 0.05 for s in spread)} over 5%, {sum(s > 0.10 for s in spread)} over 10%")


def compare(before_path, after_path):
    _, before = load(before_path)
    _, after = load(after_path)
    before_figures, after_figures = figures(before), figures(after)
    common = sorted(set(before) & set(after))
    if not common:
        return 1
    print("| benchmark | before ns | after ns | time after / before | figure before | figure after | figure after / before |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for key in common:
        b, a = before_figures.get(key), after_figures.get(key)
        cells = [f"{b:.2f}", f"{a:.2f}", f"{a / b:.3f}"] if b and a else ["", "", ""]
        print(f"| {'/'.join(key)} | {before[key]:.4g} | {after[key]:.4g} | {after[key] / before[key]:.3f} | "
              + " | ".join(cells) + " |")
    print()
    print(summary("times", [after[k] / before[k] for k in common]))
    keys = sorted(set(before_figures) & set(after_figures))
    print(summary("figures (ratio to raw)", [after_figures[k] / before_figures[k] for k in keys]))
    # construct times the allocator, whose state differs from run to run.
    loops = [k for k in keys if k[1] != "construct"]
    print(summary("figures but construct", [after_figures[k] / before_figures[k] for k in loops]))
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        return compare(argv[2], argv[3])
    if len(argv) < 2 or argv[1].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    times = {}
    for path in argv[1:]:
        context, part = load(path)
        times.update(part)
        print(f"{path}: {context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, {context.get('date')}, "
              f"load average {context.get('load_avg')}\n")
    if times:
        for element in rank({k[0] for k in times}, TYPES):
            print(f"#### {element}\n")
            print(table(times, element))
            print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
