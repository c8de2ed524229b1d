#!/usr/bin/env python3
"""Checks, from the compiler's own reports, that listed loops are vectorised.

Each SOURCE (tests/codegen/vectorised/*.cpp) is a translation unit of its own
holding one kernel, an extern "C" function named kernel_*, and one loop
marked on its line with

    // vectorised: BUILD BUILD ...

naming the builds that must vectorise it. The source is compiled to assembly
with the build's flags and the compiler's vectorisation remarks
(-fopt-info-vec-optimized for GCC, -Rpass=loop-vectorize for clang). A
source passes when, in a build its marker names, a remark says that the
loop on the marked line was vectorised, and, in every build, the kernel
calls no function of the library but the cold exits of a bad index (the
rule of inlining_check.py, whose reading of the assembly is used here).
A source may also have a line

    // checks proven: BUILD BUILD ...

naming the builds in which every element check of the kernel must be
proven and removed: there the kernel may not call the exit of a bad
element index at all (ELEMENT_EXIT), only the exits of the views it makes.
A check the compiler keeps in a scalar remainder of the vector loop is
found so. With --expect-kept the test is that rule's own control: given a
source whose check cannot be proven (kept_check.cpp), it passes only when,
in every build its checks-proven line names, the kernel is found to keep
it.

    vectorisation_check.py --build NAME --compiler CXX --include DIR --out DIR
                           [--extra-flag FLAG ...] [--expect-scalar | --expect-kept] SOURCE...

Exit status: 0 when every source passes, 1 when one does not (each failure
is listed by build, source and line), 77 when the build's compiler is
missing, 2 for a usage or compile error. With --expect-scalar the test is
the checker's own control: given a flag that turns vectorisation off, it
passes only when every marked loop of the build is found not vectorised, so
that the check cannot pass because of a remark that does not discriminate.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inlining_check  # noqa: E402  (beside this file)

# The builds: the flags each adds to -std=c++20 -I<include> -S.
BUILDS = {
    "gcc-O2": ["-O2"],
    "gcc-O3-native": ["-O3", "-march=native"],
    "clang-O2": ["-O2"],
    "clang-O3-native": ["-O3", "-march=native"],
}

MARKER = re.compile(r"//\s*vectorised:\s*(.*)$")
PROVEN = re.compile(r"//\s*checks proven:\s*(.*)$")

# The exits of a bad element index, by the qualified name of the callee.
ELEMENT_EXIT = re.compile(r"^bounded_array::detail::(?:elementOutOfRange|indexOutOfRange)$")


def die(message):
    print(message)
    sys.exit(2)


def read_source(path):
    """The kernel's name, the marked line (1-based), the builds it names and
    the builds named by the checks-proven line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    kernels = sorted(set(re.findall(r'^extern "C" [^(\n]*?\b(kernel_\w+)\(', "\n".join(lines), re.MULTILINE)))
    marked = [(n + 1, MARKER.search(line).group(1).split()) for n, line in enumerate(lines) if MARKER.search(line)]
    if len(kernels) != 1 or len(marked) != 1:
        die(f"{path}: needs one extern \"C\" kernel_* function and one '// vectorised:' line, "
            f"has {len(kernels)} and {len(marked)}")
    line, builds = marked[0]
    proven = [b for found in map(PROVEN.search, lines) if found for b in found.group(1).split()]
    misspelt = [n + 1 for n, text in enumerate(lines)
                if re.search(r"//\s*\w*\s*proven\s*:", text, re.I) and not PROVEN.search(text)]
    if misspelt:
        die(f"{path}:{misspelt[0]}: not a '// checks proven: BUILD ...' line")
    unknown = [b for b in builds + proven if b not in BUILDS]
    if unknown:
        die(f"{path}: unknown build(s) {', '.join(unknown)}; the builds are {', '.join(sorted(BUILDS))}")
    return kernels[0], line, builds, proven


def vectorised_lines(remarks, source):
    """The lines of `source` at which the remarks report a vectorised loop."""
    name = re.escape(os.path.basename(source))
    pattern = re.compile(rf"^(?:.*/)?{name}:(\d+):\d+: (?:optimized: loop vectorized|remark: vectorized loop)")
    return {int(m.group(1)) for m in map(pattern.match, remarks.splitlines()) if m}


def control_result(control, expected, failures, nothing_to_find, passed):
    """A control's exit status: 2 when it had nothing to find, 1 when a
    failure was listed, else 0."""
    if expected == 0:
        die(f"{control}: the control has {nothing_to_find}")
    if failures:
        print(f"{control}: the control failed:\n  " + "\n  ".join(failures))
        return 1
    print(f"{control}: the control passed: {passed}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sources", nargs="+", help="the kernels, one per translation unit")
    parser.add_argument("--build", required=True, choices=sorted(BUILDS))
    parser.add_argument("--compiler", required=True, help="g++ or clang++-19; empty or *-NOTFOUND: skipped")
    parser.add_argument("--include", required=True, help="the library's include folder (array/)")
    parser.add_argument("--out", required=True, help="where the assembly is kept")
    parser.add_argument("--extra-flag", action="append", default=[], help="one more compiler flag")
    controls = parser.add_mutually_exclusive_group()
    controls.add_argument("--expect-scalar", action="store_true",
                          help="the control: pass only if no marked loop of this build is found vectorised")
    controls.add_argument("--expect-kept", action="store_true",
                          help="the control of the checks-proven rule: pass only if every source that names "
                               "this build on its checks-proven line keeps an element check")
    args = parser.parse_args()

    if not args.compiler or args.compiler.endswith("-NOTFOUND") or shutil.which(args.compiler) is None:
        print(f"{args.build}: skipped, no compiler ({args.compiler or 'none given'})")
        return 77
    gcc = args.build.startswith("gcc")
    remark_flag = "-fopt-info-vec-optimized" if gcc else "-Rpass=loop-vectorize"
    flags = BUILDS[args.build] + args.extra_flag + [remark_flag]
    os.makedirs(args.out, exist_ok=True)
    suffix = "".join(f.replace("=", "") for f in args.extra_flag)
    version = subprocess.run([args.compiler, "--version"], capture_output=True, text=True).stdout.split("\n")[0]
    print(f"{args.build}: {version}")

    failures = []
    expected = 0
    expected_kept = 0
    for source in args.sources:
        kernel, line, builds, proven = read_source(source)
        stem = os.path.splitext(os.path.basename(source))[0]
        output = os.path.join(args.out, f"{stem}.{args.build}{suffix}.s")
        command = [args.compiler, "-std=c++20", f"-I{args.include}", *flags, "-S", source, "-o", output]
        compiled = subprocess.run(command, capture_output=True, text=True)
        if compiled.returncode != 0:
            print(" ".join(command) + "\n" + compiled.stdout + compiled.stderr)
            die(f"{args.build}: {source} does not compile")
        with open(output, encoding="utf-8", errors="replace") as f:
            assembly = f.read().splitlines()
        remaining, exits, missing = inlining_check.check([kernel], assembly)
        if missing:
            die(f"{args.build}: no code found for {kernel} in {output}")
        vectorised = line in vectorised_lines(compiled.stderr, source)
        where = f"{os.path.basename(source)}:{line}"
        if args.build in builds and not args.expect_kept:
            expected += 1
            if args.expect_scalar == vectorised:
                failures.append(f"{where}: the loop is {'' if vectorised else 'not '}vectorised")
        for mnemonic, callee, part in remaining[kernel]:
            failures.append(f"{where}: {kernel}{part} calls {inlining_check.short_name(callee)} ({mnemonic})")
        kept = sorted(name for name in exits[kernel] if ELEMENT_EXIT.match(name))
        if args.build in proven and args.expect_kept:
            expected_kept += 1
            if not kept:
                failures.append(f"{where}: {kernel}: no element check found, though none can be proven")
        elif args.build in proven and kept and not args.expect_scalar:
            failures.append(f"{where}: {kernel} keeps an element check (it calls {', '.join(kept)})")
        state = "vectorised" if vectorised else "not vectorised"
        print(f"{args.build}: {kernel}: loop at {where} {state}"
              f"{'' if args.build in builds else ' (not required in this build)'}; "
              f"{len(remaining[kernel])} call(s) to the library besides its exits; "
              f"element checks {'kept' if kept else 'all proven'}"
              f"{' (required)' if args.build in proven else ''}")

    control = f"{args.build} {' '.join(args.extra_flag)}".strip()
    if args.expect_scalar:
        return control_result(control, expected, failures, "no marked loop to find in this build",
                              f"none of {expected} marked loops was taken for vectorised")
    if args.expect_kept:
        return control_result(control, expected_kept, failures, "no source that names this build",
                              f"the kept check was found in {expected_kept} source(s)")
    if failures:
        print(f"{args.build}: {len(failures)} failure(s):\n  " + "\n  ".join(failures))
        return 1
    print(f"{args.build}: {expected} marked loop(s) vectorised, every required element check proven, "
          f"and no kernel calls the library but its exits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
