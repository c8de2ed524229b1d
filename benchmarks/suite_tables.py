#!/usr/bin/env python3
"""Merges the JSON of benchmarks/suite.sh into one ratio table per build.

Usage: suite_tables.py OUT_DIR BUILD [BUILD ...]
       suite_tables.py --summary OUT_DIR BUILD [BUILD ...]

Reads OUT_DIR/BUILD-kernels.json, BUILD-1d.json and BUILD-md.json (those
that exist). Every figure is a path's fastest repetition divided by the
raw pointer's fastest for the same loop and size in the same run (see
ratios.py); lower is better, 1.00 is the raw pointer. A column lists the
paths that fill it: this library's plain indexes and its views, and each
peer as its users write it. --summary prints one table instead, this
library's figures (plain, and views where they apply) with a column per
build.
"""
import os
import sys

from ratios import load

# (heading, paths that fill it, by binary). The 1-D benchmark has no views
# column of its own: a view's loop is a loop of its own (see ROWS).
COLUMNS = [
    ("plain", {"kernels": "plain", "1d": "element", "md": "a(i,j)"}),
    ("views", {"kernels": "views", "1d": "element"}),
    ("vector.at", {"kernels": "vector.at", "1d": "vector.at"}),
    ("mdspan / libc++ [] hardened", {"kernels": "mdspan-hardened", "1d": "libc++-hardened[]"}),
    ("boost::multi_array", {"kernels": "boost::multi_array", "1d": "boost::multi_array"}),
    ("gfortran", {"kernels": "gfortran"}),
    ("gfortran -fcheck=bounds", {"kernels": "gfortran-checked"}),
]

# (label, binary, element, loop, size, {column: the loop to read instead}).
KERNELS = [("5-point stencil", "stencil5"), ("7-point heat stencil, 3-D", "heat7"),
           ("matrix product, 1-based column-major", "matmul")]
ROWS = []
for label, kernel in KERNELS:
    for size in (("16KiB", "128MiB") if kernel != "matmul" else ("16KiB", "1.5MiB")):
        ROWS.append((label, "kernels", "double", kernel, size, {}))
ROWS += [
    ("1-D loop over own indexes", "1d", "int", "own_read", "4KiB", {"views": "view_read"}),
    ("1-D loop over a caller's range, a[i]", "1d", "int", "caller_read", "4KiB", {"views": "section_read"}),
    ("1-D write over own indexes", "1d", "int", "own_write", "4KiB", {"views": "view_write"}),
    ("1-D write over a caller's range, a[i]", "1d", "int", "caller_write", "4KiB", {"views": "section_write"}),
    ("1-D gather() copy", "1d", "int", "gather_copy", "4KiB", {"views": None}),
]
for loop in ("rows", "columns", "block", "rows3"):
    for what in ("read", "write"):
        ROWS.append((f"nested loops, {loop} {what}", "md", "int", f"{loop}_{what}", "16KiB", {}))


def measured(out, build):
    times, context = {}, None
    for binary in ("kernels", "1d", "md"):
        path = os.path.join(out, f"{build}-{binary}.json")
        if os.path.exists(path):
            context, part = load(path)
            times[binary] = part
    return times, context


def figure(times, row, column):
    """The row's figure in the column, or None where it was not measured."""
    _, binary, element, loop, size, instead = row
    part = times.get(binary, {})
    base = part.get((element, loop, size, "raw"))
    name = dict(COLUMNS)[column].get(binary)
    loop = instead.get(column, loop)
    t = part.get((element, loop, size, name)) if base and name and loop else None
    return t / base if t else None


def summary(out, builds):
    times = {build: measured(out, build)[0] for build in builds}
    lines = ["| path | size | " + " | ".join(builds) + " |", "|---|---|" + "---:|" * len(builds)]
    for row in ROWS:
        for column in ("plain", "views"):
            cells = [figure(times[build], row, column) for build in builds]
            if any(cells):
                name = row[0] if column == "plain" else f"{row[0]}, through views"
                lines.append(f"| {name} | {row[4]} | " + " | ".join(f"{c:.2f}" if c else "" for c in cells) + " |")
    return "\n".join(lines)


def table(out, build):
    times, context = measured(out, build)
    lines = [f"#### {build}", ""]
    if context:
        lines += [f"{context.get('date')}, load average {context.get('load_avg')}", ""]
    lines += ["| path | size | raw ns | " + " | ".join(c for c, _ in COLUMNS) + " |",
              "|---|---|---:|" + "---:|" * len(COLUMNS)]
    for row in ROWS:
        label, binary, element, loop, size, _ = row
        base = times.get(binary, {}).get((element, loop, size, "raw"))
        if not base:
            continue
        cells = [figure(times, row, column) for column, _ in COLUMNS]
        lines.append(f"| {label} | {size} | {base:.4g} | " + " | ".join(f"{c:.2f}" if c else "" for c in cells) + " |")
    return "\n".join(lines)


def main(argv):
    if len(argv) >= 4 and argv[1] == "--summary":
        print(summary(argv[2], argv[3:]))
        return 0
    if len(argv) < 3 or argv[1].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    for build in argv[2:]:
        print(table(argv[1], build))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
