#!/usr/bin/env bash
# Usage: printers_test.sh gdb|lldb BUILD_DIR CXX "CXXFLAGS" OBJCOPY [DEBUGGER]
# Installs the built project into a scratch prefix, builds program.cpp
# against it, and debugs it with the debugger started with no init files,
# comparing exactly what it prints of each array and view, of every rank the
# program holds, at the marked line.
#   gdb:  GDB must find the installed pretty-printers by itself, through the
#         program's .debug_gdb_scripts section, which holds one entry.
#   lldb: the installed formatters are imported, as LLDB users do.
# Exits 77 (skipped) when there is no such debugger.
set -euo pipefail
kind=$1 build_dir=$2 cxx=$3 cxx_flags=$4 objcopy=$5 debugger=${6:-}
if [ -z "$debugger" ] || ! command -v "$debugger" >/dev/null; then
  echo "skipped: no $kind, so its formatters for bounded_array are not tested"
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
line=$(grep -n 'GDB stops here' "$here/program.cpp" | cut -d: -f1)

# What the debugger printed against what it should have; the whole output
# when they differ.
compare() {  # expected, printed, whole output
  if [ "$1" != "$2" ]; then
    echo "$kind printed other values than expected:"
    diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") || true
    printf '\n%s output:\n%s\n' "$kind" "$3"
    exit 1
  fi
}

check_gdb() {
  local auto_load=$work/prefix/share/gdb/auto-load
  local script=$auto_load/bounded_array_printers.py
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
  local checks=(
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
    "print grid|[-1, 2) x [0, 3) = {[-1] = {[0] = 1, [1] = 2, [2] = 3}, [0] = {[0] = 4, [1] = 5, [2] = 6}, [1] = {[0] = 7, [1] = 8, [2] = 9}}"
    "print cube|[0, 2) x [-1, 1) x [1, 3) = {[0] = {[-1] = {[1] = 1, [2] = 5}, [0] = {[1] = 3, [2] = 7}}, [1] = {[-1] = {[1] = 2, [2] = 6}, [0] = {[1] = 4, [2] = 8}}}"
    "print deep|[0, 1) x [0, 2) x [0, 1) x [5, 7) = {[0] = {[0] = {[0] = {[5] = 1, [6] = 2}}, [1] = {[0] = {[5] = 3, [6] = 4}}}}"
    "print corner|view [0, 2) x [1, 3) = {[0] = {[1] = 5, [2] = 6}, [1] = {[1] = 8, [2] = 9}}"
    "print column|view [-1, 2) = {[-1] = 3, [0] = 6, [1] = 9}"
    "print face|view [-1, 1) x [1, 3) = {[-1] = {[1] = 2, [2] = 6}, [0] = {[1] = 4, [2] = 8}}"
    "print noRows|[4, 4) x [0, 3) = {}"
    "print noView|view [0, 0) x [0, 0) x [0, 0) = {}"
    "print -elements 2 -- grid|[-1, 2) x [0, 3) = {[-1] = {[0] = 1, [1] = 2...}, [0] = {[0] = 4, [1] = 5...}...}"
    "print -max-depth 1 -- cube|[0, 2) x [-1, 1) x [1, 3) = {[0] = {...}, [1] = {...}}"
  )
  local commands=(-ex "break program.cpp:$line" -ex run -ex 'info auto-load python-scripts')
  local expected="" check
  for check in "${checks[@]}"; do
    commands+=(-ex "${check%%|*}")
    expected+="${check#*|}"$'\n'
  done
  local output
  output=$("$debugger" -batch -nx -iex 'set debuginfod enabled off' -iex 'set disable-randomization off' \
    -iex 'set print address off' -iex "add-auto-load-safe-path $auto_load" "${commands[@]}" "$program" 2>&1)
  if ! awk -v script="$script" '$1 == "Yes" && $2 == script { found = 1 } END { exit !found }' <<<"$output"; then
    printf 'GDB did not auto-load %s\n\nGDB output:\n%s\n' "$script" "$output"
    exit 1
  fi
  compare "${expected%$'\n'}" "$(sed -n 's/^\$[0-9]* = //p' <<<"$output")" "$output"
  echo "GDB auto-loaded $script and printed ${#checks[@]} values as expected"
}

check_lldb() {
  local script=$work/prefix/share/lldb/bounded_array_formatters.py
  [ -f "$script" ] || { echo "the install has no $script"; exit 1; }
  local output
  output=$("$debugger" -b -x -o "command script import $script" -o 'settings set target.disable-aslr false' \
    -o "breakpoint set -f program.cpp -l $line" -o 'process launch' \
    -o 'frame variable numbers empty emptyAbove halves points alias' \
    -o 'frame variable middle readOnly noElements emptySection indexes noIndexes' \
    -o 'frame variable grid cube deep corner column face noRows noView' \
    -o 'settings set target.max-children-count 3' -o 'frame variable numbers' \
    -o 'settings set target.max-children-count 2' -o 'frame variable grid' "$program" 2>&1)
  # From the first `frame variable` on, without LLDB's own advice lines and
  # with the reference's address left out.
  local printed
  printed=$(sed -n '/^(lldb) frame variable/,$p' <<<"$output" | grep -v '^\*\*\*' |
    sed 's/^\((const bounded_array::BoundedArray &) alias = \)0x[0-9a-f]* /\1/')
  local expected
  expected=$(cat <<'LLDB'
(lldb) frame variable numbers empty emptyAbove halves points alias
(bounded_array::BoundedArray) numbers = [-2, 6) {
  [-2] = 7
  [-1] = 0
  [0] = 54
  [1] = 0
  [2] = 0
  [3] = 0
  [4] = 0
  [5] = -3
}
(const bounded_array::BoundedArray) empty = [0, 0) {}
(const bounded_array::BoundedArray) emptyAbove = [4, 4) {}
(Readings) halves = [-1, 3) {
  [-1] = -0.5
  [0] = 0
  [1] = 0.5
  [2] = 1
}
(bounded_array::BasicBoundedArray<Point>) points = [10, 12) {
  [10] = (x = 1, y = 2.5)
  [11] = (x = -4, y = 0.125)
}
(const bounded_array::BoundedArray &) alias = [-2, 6): {
  [-2] = 7
  [-1] = 0
  [0] = 54
  [1] = 0
  [2] = 0
  [3] = 0
  [4] = 0
  [5] = -3
}
(lldb) frame variable middle readOnly noElements emptySection indexes noIndexes
(const bounded_array::BoundedSpan) middle = view [-1, 2) {
  [-1] = 0
  [0] = 54
  [1] = 0
}
(const bounded_array::BasicBoundedSpan<const double>) readOnly = view [100, 104) {
  [100] = -0.5
  [101] = 0
  [102] = 0.5
  [103] = 1
}
(const bounded_array::BoundedSpan) noElements = view [0, 0) {}
(const bounded_array::BoundedSpan) emptySection = view [3, 3) {}
(const bounded_array::IndexView) indexes = indexes [-2, 6)
(const bounded_array::IndexView) noIndexes = indexes [0, 0)
(lldb) frame variable grid cube deep corner column face noRows noView
(const Grid) grid = [-1, 2) x [0, 3) {
  [-1] = {
    [0] = 1
    [1] = 2
    [2] = 3
  }
  [0] = {
    [0] = 4
    [1] = 5
    [2] = 6
  }
  [1] = {
    [0] = 7
    [1] = 8
    [2] = 9
  }
}
(Cube) cube = [0, 2) x [-1, 1) x [1, 3) {
  [0] = {
    [-1] = {
      [1] = 1
      [2] = 5
    }
    [0] = {
      [1] = 3
      [2] = 7
    }
  }
  [1] = {
    [-1] = {
      [1] = 2
      [2] = 6
    }
    [0] = {
      [1] = 4
      [2] = 8
    }
  }
}
(const Cells) deep = [0, 1) x [0, 2) x [0, 1) x [5, 7) {
  [0] = {
    [0] = {
      [0] = {
        [5] = 1
        [6] = 2
      }
    }
    [1] = {
      [0] = {
        [5] = 3
        [6] = 4
      }
    }
  }
}
(const GridView) corner = view [0, 2) x [1, 3) {
  [0] = {
    [1] = 5
    [2] = 6
  }
  [1] = {
    [1] = 8
    [2] = 9
  }
}
(const GridColumn) column = view [-1, 2) {
  [-1] = 3
  [0] = 6
  [1] = 9
}
(const CubeFace) face = view [-1, 1) x [1, 3) {
  [-1] = {
    [1] = 2
    [2] = 6
  }
  [0] = {
    [1] = 4
    [2] = 8
  }
}
(const Grid) noRows = [4, 4) x [0, 3) {}
(const Volume) noView = view [0, 0) x [0, 0) x [0, 0) {}
(lldb) settings set target.max-children-count 3
(lldb) frame variable numbers
(bounded_array::BoundedArray) numbers = [-2, 6) {
  [-2] = 7
  [-1] = 0
  [0] = 54
  ...
}
(lldb) settings set target.max-children-count 2
(lldb) frame variable grid
(const Grid) grid = [-1, 2) x [0, 3) {
  [-1] = {
    [0] = 1
    [1] = 2
    ...
  }
  [0] = {
    [0] = 4
    [1] = 5
    ...
  }
  ...
}
LLDB
)
  compare "$expected" "$printed" "$output"
  echo "LLDB printed the arrays and views as expected"
}

case $kind in
  gdb) check_gdb ;;
  lldb) check_lldb ;;
  *) echo "unknown debugger kind: $kind"; exit 2 ;;
esac
