#!/usr/bin/env python3
"""Times compiling small files that use the header, against <vector>.

Usage: compile_time.py [--runs N] [--include DIR] -- COMPILER [FLAGS...]

Compiles each file of benchmarks/compile_time/ to an object file with
COMPILER and FLAGS (and -I DIR, the library's include directory), N times
(7 unless given), the files in turn so that a busier moment of a shared
machine slows each alike. Interference only ever adds time, so each file's
figure is its fastest run: the wall time and the compiler's CPU time
(user + system). The ratio divides the CPU time by that of
vector_baseline.cpp in the same run.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "compile_time")
BASELINE = "vector_baseline.cpp"
FILES = [BASELINE, "include_only.cpp", "grid.cpp"]


def compile_once(command, source, output):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command + ["-c", source, "-o", output], check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--include", default=os.path.join(os.path.dirname(HERE), "..", "array"))
    parser.add_argument("compiler", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [word for word in args.compiler if word != "--"]
    if not command:
        parser.error("no compiler given")
    command += ["-I", os.path.abspath(args.include)]
    best = {name: (float("inf"), float("inf")) for name in FILES}
    with tempfile.TemporaryDirectory() as scratch:
        output = os.path.join(scratch, "out.o")
        for _ in range(args.runs):
            for name in FILES:
                wall, cpu = compile_once(command, os.path.join(HERE, name), output)
                best[name] = (min(best[name][0], wall), min(best[name][1], cpu))
    print(" ".join(command))
    print(f"{'file':<20} {'wall s':>8} {'cpu s':>8} {'/ vector':>9}")
    base = best[BASELINE][1]
    for name in FILES:
        wall, cpu = best[name]
        print(f"{name:<20} {wall:8.3f} {cpu:8.3f} {cpu / base:9.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
