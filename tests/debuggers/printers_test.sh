#!/usr/bin/env bash
# Usage: printers_test.sh BUILD_DIR CXX "CXXFLAGS" OBJCOPY [GDB]
# Installs the built project into a scratch prefix, builds program.cpp
# against it, and debugs it with GDB started with no init files: GDB must
# find the installed pretty-printers by itself, through the program's
# .debug_gdb_scripts section, and print each array as below. Exits 77
# (skipped) when there is no GDB.
set -euo pipefail
build_dir=$1 cxx=$2 cxx_flags=$3 objcopy=$4 gdb=${5:-}
if [ -z "$gdb" ] || ! command -v "$gdb" >/dev/null; then
  echo "skipped: no gdb, so the pretty-printers are not tested (apt-get install gdb)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
program=$work/build/program
auto_load=$work/prefix/share/gdb/auto-load
script=$auto_load/bounded_array_printers.py
[ -f "$script" ] || { echo "the install has no $script"; exit 1; }

# Both objects carry the same entry; the program has it once.
"$objcopy" --dump-section .debug_gdb_scripts="$work/section" "$program" "$work/copy"
printf '\001%s\000' "$script" >"$work/entry"
if ! cmp -s "$work/section" "$work/entry"; then
  echo "the program's .debug_gdb_scripts section is not one entry naming $script:"
  od -c "$work/section"
  exit 1
fi

# Each row: a GDB command, then what it prints after "$N = ".
checks=(
  "print numbers|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, [1] = 0, [2] = 0, [3] = 0, [4] = 0, [5] = -3}"
  "print empty|[0, 0) = {}"
  "print emptyAbove|[4, 4) = {}"
  "print halves|[-1, 3) = {[-1] = -0.5, [0] = 0, [1] = 0.5, [2] = 1}"
  "print points|[10, 12) = {[10] = {x = 1, y = 2.5}, [11] = {x = -4, y = 0.125}}"
  "print alias|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, [1] = 0, [2] = 0, [3] = 0, [4] = 0, [5] = -3}"
  "print middle|view [-1, 2) = {[-1] = 0, [0] = 54, [1] = 0}"
  "print readOnly|view [100, 104) = {[100] = -0.5, [101] = 0, [102] = 0.5, [103] = 1}"
  "print noElements|view [0, 0) = {}"
  "print emptySection|view [3, 3) = {}"
  "print indexes|indexes [-2, 6)"
  "print noIndexes|indexes [0, 0)"
  "print -elements 3 -- numbers|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54...}"
  "print -elements 3 -- halves|[-1, 3) = {[-1] = -0.5, [0] = 0, [1] = 0.5...}"
  "print -elements 2 -- readOnly|view [100, 104) = {[100] = -0.5, [101] = 0...}"
)
line=$(grep -n 'GDB stops here' "$here/program.cpp" | cut -d: -f1)
commands=(-ex "break program.cpp:$line" -ex run -ex 'info auto-load python-scripts')
expected=""
for check in "${checks[@]}"; do
  commands+=(-ex "${check%%|*}")
  expected+="${check#*|}"$'\n'
done
output=$("$gdb" -batch -nx -iex 'set debuginfod enabled off' -iex 'set disable-randomization off' \
  -iex 'set print address off' -iex "add-auto-load-safe-path $auto_load" "${commands[@]}" "$program" 2>&1)

status=0
if ! awk -v script="$script" '$1 == "Yes" && $2 == script { found = 1 } END { exit !found }' <<<"$output"; then
  echo "GDB did not auto-load $script"
  status=1
fi
printed=$(sed -n 's/^\$[0-9]* = //p' <<<"$output")
if [ "$printed"$'\n' != "$expected" ]; then
  echo "GDB printed other values than expected:"
  diff <(printf '%s' "$expected") <(printf '%s\n' "$printed") || true
  status=1
fi
if [ "$status" != 0 ]; then
  printf '\nGDB output:\n%s\n' "$output"
  exit 1
fi
echo "GDB auto-loaded $script and printed ${#checks[@]} values as expected"
