#!/usr/bin/env python3
"""Checks, from the generated code, that the library's element accesses are inlined.

Compiles KERNELS (kernels.cpp: loops over arrays and views of rank 1, 2 and 3
written the way users write them) to assembly with one optimised build, and
reads the code of every function named kernel_* there. A kernel passes when
it calls or jumps to no function of namespace bounded_array except the cold
exits that a bad index takes (EXIT_PATTERN below). Tail calls (jmp, and
conditional jumps to a function) count as calls; the code of a kernel
includes the parts the compiler split off it (kernel.cold, kernel.part.0).

    inlining_check.py --build NAME --compiler CXX --include DIR --out DIR KERNELS
                      [--extra-flag FLAG ...] [--expect-calls]

Exit status: 0 when every kernel passes, 1 when one does not (each remaining
call is listed: the build, the kernel, the instruction and the callee,
demangled), 77 when the build's compiler is missing (CXX empty or
*-NOTFOUND, as CMake's find_program leaves it), 2 for a usage or compile
error. With --expect-calls the test is the checker's own control: it passes
only when every kernel is found to call the library (for a build made with
-fno-inline, where nothing but the always_inline helpers is inlined), so
that the check cannot pass because it sees no calls at all.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# The builds: the flags each adds to -std=c++20 -I<include> -S.
BUILDS = {
    "gcc-O2": ["-O2"],
    "gcc-O3-native": ["-O3", "-march=native"],
    "clang-O1": ["-O1"],
    "clang-O2": ["-O2"],
    "clang-Os": ["-Os"],
    "clang-O3-native": ["-O3", "-march=native"],
}

# The functions a kernel may still call: the designated cold, noinline
# exits of a failed check (today elementOutOfRange, fixedIndexOutOfRange,
# dimensionOutOfRange, sectionOutOfRange, indexOutOfRange, boundOutOfRange,
# refuseArgument, reportViolation, throwIndexError and fail, in
# array/bounded_array_detail/; they may move to a contracts.hpp). Matched
# against the callee's qualified name without template arguments, e.g.
# bounded_array::detail::elementOutOfRange: any namespace inside
# bounded_array::detail, and a function name that contains one of the
# words. Everything else in namespace bounded_array is an access path that
# should have been inlined.
EXIT_PATTERN = re.compile(
    r"^bounded_array::detail::(?:\w+::)*\w*(?:OutOfRange|refuse|reportViolation|throwIndexError|fail)\w*$")

# A function of the library, by its mangled name: in namespace bounded_array
# (_ZN, cv- and ref-qualifiers, then the first name), or an entity local to
# one (_ZZN...: a lambda in a library function; _ZZZN...: a lambda in such a
# lambda). A clone's suffix (.isra.0, .constprop.0, .cold) does not change
# the prefix.
LIBRARY_SYMBOL = re.compile(r"^_Z(?:Z)*N[rVKRO]*13bounded_array")

# A call or jump to a symbol. x86-64 in AT&T syntax (gcc: call, jmp;
# clang: callq, jmpq; conditional tail calls are j<cc>), with an optional
# prefix; AArch64 (bl, b, b.<cc>). A target starting with '*' is indirect
# and one starting with .L is a label inside the function; neither names a
# function.
BRANCH = re.compile(r"^\s+(?:(?:notrack|bnd|rex64)\s+)?(call[lqw]?|j[a-z]{1,4}|bl|b|b\.[a-z]{2})\s+([^\s,#]+)\s*(?:#.*)?$")


def die(message):
    """Ends the check with status 2: it could not decide."""
    print(message)
    sys.exit(2)


def demangle(names):
    """Maps each mangled name to its demangled form, with one c++filt run."""
    names = sorted(set(names))
    if not names:
        return {}
    cxxfilt = shutil.which("c++filt")
    if cxxfilt is None:
        die("c++filt (binutils) is needed to read the callees' names")
    out = subprocess.run([cxxfilt], input="\n".join(names) + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    if len(out) != len(names):
        die(f"c++filt gave {len(out)} names for {len(names)}")
    return dict(zip(names, out))


def qualified_name(demangled):
    """The qualified name of a demangled function, without template arguments,
    return type or parameters: "void bounded_array::detail::f<1>(int) [clone .isra.0]"
    gives "bounded_array::detail::f". For an entity local to a function (a
    lambda), the enclosing function's name."""
    text = re.sub(r"( \[clone [^\]]*\])+$", "", demangled)
    pieces = []  # the text at depth 0, template arguments dropped
    depth = 0
    i = 0
    while i < len(text):
        c = text[i]
        if depth == 0 and text.startswith("operator", i) and (i == 0 or text[i - 1] in ": "):
            # operator(), operator<, operator<<=, operator-> ...: the symbols
            # are the name, not brackets.
            j = i + len("operator")
            if text.startswith("()", j):
                j += 2
            else:
                while j < len(text) and text[j] in "+-*/%^&|~!=<>,[]":
                    j += 1
            pieces.append(text[i:j])
            i = j
            continue
        if c in "<({[":
            if c == "(" and depth == 0:
                break  # the parameters
            depth += 1
        elif c in ">)}]":
            depth -= 1
        elif depth == 0:
            pieces.append(c)
        i += 1
    flat = "".join(pieces).strip()
    # A return type comes first, before a space at depth 0.
    return flat.split(" ")[-1] if flat else demangled


def short_name(demangled):
    """A callee's name to read at a glance: its qualified name, and a {lambda}
    for each lambda it is inside of."""
    return qualified_name(demangled) + "::{lambda}" * demangled.count("::{lambda(")


def read_kernels(source):
    """The names of the kernels that KERNELS defines."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    return sorted(set(re.findall(r'^extern "C" [^(\n]*?\b(kernel_\w+)\(', text, re.MULTILINE)))


def functions_of(assembly):
    """Maps each function defined in the assembly to its branch instructions, as
    (mnemonic, target) pairs in order. A function runs from its label to the
    next function's label."""
    function_names = set()
    for line in assembly:
        m = re.match(r'^\s*\.type\s+"?([^",\s]+)"?\s*,\s*[@%]function', line)
        if m:
            function_names.add(m.group(1))
    code = {}
    current = None
    for line in assembly:
        m = re.match(r'^"?([^":\s]+)"?:', line)
        if m and m.group(1) in function_names:
            current = m.group(1)
            code.setdefault(current, [])
            continue
        if current is None:
            continue
        m = BRANCH.match(line)
        if m:
            code[current].append((m.group(1), m.group(2)))
        elif re.match(r"^\s+[a-z]", line) and not re.match(r"^\s+\.", line):
            code[current].append(("", ""))  # any other instruction: the body is not empty
    return code


def kernel_of(symbol, kernels):
    """The kernel whose code `symbol` is: the kernel itself or a part split off it."""
    base = symbol.split(".", 1)[0]
    return base if base in kernels else None


def check(kernels, assembly):
    """Returns, per kernel, the calls it makes to the library outside the exits,
    as (mnemonic, demangled callee, part) triples (part: "" for the kernel's
    own symbol, ".cold" for the code split off it), the exits it calls, and
    the kernels that have no code in the assembly."""
    code = functions_of(assembly)
    found = {k: False for k in kernels}
    symbols = set()
    for symbol, instructions in code.items():
        if kernel_of(symbol, kernels):
            symbols.update(target for _, target in instructions if target)
    names = demangle(s.split("@", 1)[0].strip('"') for s in symbols if s.strip('"').startswith("_Z"))
    remaining = {k: [] for k in kernels}
    exits = {k: set() for k in kernels}
    for symbol, instructions in code.items():
        kernel = kernel_of(symbol, kernels)
        if kernel is None:
            continue
        if symbol == kernel:
            found[kernel] = bool(instructions)
        for mnemonic, target in instructions:
            if not target or target.startswith(("*", ".L", "$")) or re.fullmatch(r"[0-9a-fx]+", target):
                continue
            callee = target.split("@", 1)[0].strip('"')
            if kernel_of(callee, kernels) or not LIBRARY_SYMBOL.match(callee):
                continue
            demangled = names.get(callee, callee)
            if EXIT_PATTERN.match(qualified_name(demangled)):
                exits[kernel].add(qualified_name(demangled))
            else:
                remaining[kernel].append((mnemonic, demangled, symbol[len(kernel):]))
    missing = [k for k, present in found.items() if not present]
    return remaining, exits, missing


def self_test():
    """The name parsing, on names the compilers give the library's functions."""
    cases = {
        "void bounded_array::detail::elementOutOfRange<(bounded_array::detail::OnViolation)0, 2ul>(unsigned long, "
        "std::array<bounded_array::IndexValue, 2ul>, std::array<bounded_array::detail::Bounds, 2ul>, "
        "std::source_location)": "bounded_array::detail::elementOutOfRange",
        "bounded_array::detail::reportViolation(bounded_array::Violation const&)": "bounded_array::detail::reportViolation",
        "void bounded_array::detail::indexOutOfRange<int>(int, int, int, std::source_location) [clone .constprop.0]":
            "bounded_array::detail::indexOutOfRange",
        "bounded_array::BasicBoundedMdArray<double, 2ul, bounded_array::RowMajor, std::integer_sequence<unsigned long, "
        "0ul, 1ul> >::operator()(bounded_array::LocatedIndex, bounded_array::LocatedIndex)":
            "bounded_array::BasicBoundedMdArray::operator()",
        "long bounded_array::detail::MdShape<3ul, bounded_array::RowMajor>::offsetOf<(bounded_array::detail::"
        "OnViolation)0, 0ul, 1ul, 2ul>(std::integer_sequence<unsigned long, 0ul, 1ul, 2ul>, bounded_array::"
        "LocatedIndex const&, bounded_array::LocatedIndex const&, bounded_array::LocatedIndex const&) const":
            "bounded_array::detail::MdShape::offsetOf",
        "bounded_array::detail::MdShape<2ul, bounded_array::RowMajor>::offsetOf<(bounded_array::detail::OnViolation)0, "
        "0ul, 1ul>(std::integer_sequence<unsigned long, 0ul, 1ul>, bounded_array::LocatedIndex const&, "
        "bounded_array::LocatedIndex const&) const::{lambda(unsigned long, bounded_array::LocatedIndex const&)#1}::"
        "operator()(unsigned long, bounded_array::LocatedIndex const&) const": "bounded_array::detail::MdShape::offsetOf",
        "std::pair<bounded_array::detail::MdShape<2ul, bounded_array::RowMajor>, long> bounded_array::detail::blockOf<2ul, "
        "bounded_array::RowMajor, 0ul, 1ul>(bounded_array::detail::MdShape<2ul, bounded_array::RowMajor> const&, "
        "std::integer_sequence<unsigned long, 0ul, 1ul>, std::source_location, bounded_array::IndexRange const&, "
        "bounded_array::IndexRange const&)": "bounded_array::detail::blockOf",
        "bounded_array::operator<<(std::ostream&, bounded_array::IndexRange)": "bounded_array::operator<<",
    }
    for demangled, expected in cases.items():
        got = qualified_name(demangled)
        if got != expected:
            die(f"self-test: qualified_name({demangled!r}) is {got!r}, not {expected!r}")
    allowed = [n for n in cases.values() if EXIT_PATTERN.match(n)]
    if allowed != ["bounded_array::detail::elementOutOfRange", "bounded_array::detail::reportViolation",
                   "bounded_array::detail::indexOutOfRange"]:
        die(f"self-test: the exits allowed are {allowed}")
    for symbol, library in {"_ZN13bounded_array6detail15reportViolationERKNS_9ViolationE": True,
                            "_ZNK13bounded_array6detail7MdShapeILm2ENS_8RowMajorEE6strideEm": True,
                            "_ZZN13bounded_array6detail8describeINS0_1XEEEvRKNS_9ViolationERT_ENKUliiE_clEii": True,
                            "_ZZZNK13bounded_array18BasicBoundedMdSpanIdLm2ENS_8RowMajorESt16integer_sequenceImJLm0ELm1EEEE"
                            "11shiftedOverERKSt5arrayINS_6detail6BoundsELm2EERKNS_12LocatedIndexESD_ENKUlmSD_E_clEmSD_"
                            "ENKUliE_clEi.isra.0": True,
                            "_ZZ23kernel_rank2_row_majorENKUliE_clEi": False,
                            "_ZSt4fillIPdS0_EvT_S1_RKT0_": False, "memcpy": False, "kernel_rank2_row_major": False}.items():
        if bool(LIBRARY_SYMBOL.match(symbol)) != library:
            die(f"self-test: {symbol} is {'not ' if library else ''}taken for the library's")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("kernels", help="the source of the kernels (kernels.cpp)")
    parser.add_argument("--build", required=True, choices=sorted(BUILDS))
    parser.add_argument("--compiler", required=True, help="g++ or clang++-19; empty or *-NOTFOUND: skipped")
    parser.add_argument("--include", required=True, help="the library's include folder (array/)")
    parser.add_argument("--out", required=True, help="where the assembly is kept")
    parser.add_argument("--extra-flag", action="append", default=[], help="one more compiler flag")
    parser.add_argument("--expect-calls", action="store_true",
                        help="the control: pass only if every kernel is found to call the library")
    args = parser.parse_args()
    self_test()

    if not args.compiler or args.compiler.endswith("-NOTFOUND") or shutil.which(args.compiler) is None:
        print(f"{args.build}: skipped, no compiler ({args.compiler or 'none given'})")
        return 77
    kernels = read_kernels(args.kernels)
    if not kernels:
        print(f"{args.kernels} defines no extern \"C\" kernel_* function")
        return 2
    flags = BUILDS[args.build] + args.extra_flag
    os.makedirs(args.out, exist_ok=True)
    suffix = "".join(f.replace("=", "") for f in args.extra_flag)
    output = os.path.join(args.out, f"{args.build}{suffix}.s")
    command = [args.compiler, "-std=c++20", f"-I{args.include}", *flags, "-S", args.kernels, "-o", output]
    version = subprocess.run([args.compiler, "--version"], capture_output=True, text=True).stdout.split("\n")[0]
    print(f"{args.build}: {version}\n{args.build}: {' '.join(command)}")
    compiled = subprocess.run(command, capture_output=True, text=True)
    if compiled.returncode != 0:
        print(compiled.stdout + compiled.stderr)
        print(f"{args.build}: the kernels do not compile")
        return 2
    with open(output, encoding="utf-8", errors="replace") as f:
        assembly = f.read().splitlines()
    remaining, exits, missing = check(kernels, assembly)
    if missing:
        print(f"{args.build}: no code found for {', '.join(missing)} in {output}")
        return 2

    failing = [k for k in kernels if remaining[k]]
    # A kernel_checkless_* kernel loops over static ranges' own indexes: every
    # check is removed, so that no exit is left to reach either.
    checked = [k for k in kernels if k.startswith("kernel_checkless_") and exits[k]]
    for kernel in checked:
        print(f"{args.build}: FAIL {kernel}: a check is left (exits: {', '.join(sorted(exits[kernel]))})")
    for kernel in kernels:
        if not remaining[kernel]:
            if kernel in checked:
                continue
            print(f"{args.build}: ok   {kernel}" + (f" (exits: {', '.join(sorted(exits[kernel]))})"
                                                   if exits[kernel] else ""))
            continue
        counts = {}
        for call in remaining[kernel]:
            counts[call] = counts.get(call, 0) + 1
        print(f"{args.build}: FAIL {kernel}: {len(remaining[kernel])} call(s) to the library that should be inlined:")
        for (mnemonic, callee, part), count in sorted(counts.items(), key=lambda item: (item[0][2], item[0][1])):
            where = f" (from {kernel}{part}, the part split off it)" if part else ""
            print(f"    {count} x {mnemonic} {short_name(callee)}{where}\n        {callee}")
    if args.expect_calls:
        passing = [k for k in kernels if not remaining[k]]
        if passing:
            print(f"{args.build} {' '.join(args.extra_flag)}: the control failed: no call to the library found in "
                  f"{', '.join(passing)}, which this build cannot have inlined")
            return 1
        print(f"{args.build} {' '.join(args.extra_flag)}: the control passed: every kernel's calls were found")
        return 0
    if checked and not args.expect_calls:
        return 1
    if failing:
        print(f"{args.build}: {len(failing)} of {len(kernels)} kernels call functions of the library other than "
              f"its exits ({', '.join(failing)}); the assembly is {output}")
        return 1
    print(f"{args.build}: all {len(kernels)} kernels have every access inlined")
    return 0


if __name__ == "__main__":
    sys.exit(main())
