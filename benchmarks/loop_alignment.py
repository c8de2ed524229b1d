#!/usr/bin/env python3
"""Lists where the loops of the benchmark binary start, from its disassembly.

Usage: loop_alignment.py BINARY [ALIGNMENT]

A loop is found as a conditional backward jump within a function; its start
is the jump's target. An unconditional backward jump is as often a block the
compiler placed out of line as a loop, and is left out, as is a backward
jump over code that leaves through a ret or a jmp elsewhere: that is two
paths joining, not a loop. Only the
loops of the access paths (Loops<...> and RawLoops<...>, and the kernels'
step and product functions and Fortran routines) are looked at;
the harness around them is built with the same flags. Prints each function's loop starts with their offset within an
ALIGNMENT-byte line (64 unless given) and exits 1 if any start is not on a
line, so that a build whose flags stopped aligning the loops is caught.
"""
import re
import subprocess
import sys

FUNCTION = re.compile(r"^([0-9a-f]+) <(.*)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)(?:\s+([0-9a-f]+) <)?")
MEASURED = re.compile(r"^bench::.*Loops<.*>::|^bench::kernels::.*::(step|product)\(|^fortran_")


def loops(binary):
    listing = subprocess.run(["objdump", "-d", "-C", "--no-show-raw-insn", binary], check=True,
                             capture_output=True, text=True).stdout
    functions, name = {}, None
    for line in listing.splitlines():
        m = FUNCTION.match(line)
        if m:
            name = m.group(2)
            functions[name] = []
            continue
        m = INSTRUCTION.match(line)
        if m and name:
            target = int(m.group(3), 16) if m.group(3) else None
            functions[name].append((int(m.group(1), 16), m.group(2), target))
    found = {}
    for name, code in functions.items():
        if not MEASURED.search(name):
            continue
        for k, (at, mnemonic, target) in enumerate(code):
            if not mnemonic.startswith("j") or mnemonic == "jmp" or target is None or target > at:
                continue
            body = [i for i in code[:k] if i[0] >= target]
            if body and body[0][0] == target and not any(leaves(i, target, at) for i in body):
                found.setdefault(name, set()).add(target)
    return found


def leaves(instruction, first, last):
    """Whether control cannot go on from `instruction` inside [first, last]."""
    _, mnemonic, target = instruction
    return mnemonic.startswith("ret") or (mnemonic == "jmp" and not (target and first <= target <= last))


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    alignment = int(argv[2]) if len(argv) == 3 else 64
    found = loops(argv[1])
    total = misaligned = 0
    for name in sorted(found):
        starts = sorted(found[name])
        total += len(starts)
        bad = [s for s in starts if s % alignment]
        misaligned += len(bad)
        print(f"{'  ' if not bad else '!!'} {name}: " + ", ".join(f"{s:#x}+{s % alignment}" for s in starts))
    print(f"{total} loops in {len(found)} functions, {misaligned} not on a {alignment}-byte line")
    return 1 if misaligned else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
