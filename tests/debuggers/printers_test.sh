#!/usr/bin/env bash
# Usage: printers_test.sh gdb|lldb BUILD_DIR CXX "CXXFLAGS" OBJCOPY [DEBUGGER]
# Installs the built project into a scratch ~/.local, builds program.cpp
# against it, and debugs it with the debugger started with no init files,
# comparing exactly what it prints of each array and view, of every rank the
# program holds, at the marked line.
#   gdb:  GDB must find the installed pretty-printers and xmethods by
#         itself, through the program's .debug_gdb_scripts section, which
#         holds one entry, and load them from a ~/.local prefix only with
#         README.md's safe-path line in ~/.gdbinit.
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

home=$work/home
prefix=$home/.local
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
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
  local auto_load=$prefix/share/gdb/auto-load
  local script=$auto_load/bounded_array_printers.py
  [ -f "$script" ] || { echo "the install has no $script"; exit 1; }

  # Whether `info auto-load python-scripts` in GDB's output lists the script
  # as loaded (Yes) or declined (No).
  listed() {  # status, output
    awk -v status="$1" -v script="$script" '$1 == status && $2 == script { found = 1 } END { exit !found }' <<<"$2"
  }

  # Both objects carry the same entry; the program has it once.
  "$objcopy" --dump-section .debug_gdb_scripts="$work/section" "$program" "$work/copy"
  printf '\001%s\000' "$script" >"$work/entry"
  if ! cmp -s "$work/section" "$work/entry"; then
    echo "the program's .debug_gdb_scripts section is not one entry naming $script:"
    od -c "$work/section"
    exit 1
  fi

  # With the user's own init files, in the scratch home: declined until
  # ~/.gdbinit holds README.md's safe-path line.
  local user_gdb=(env -u XDG_CONFIG_HOME HOME="$home" "$debugger" -batch -iex 'set debuginfod enabled off'
    -ex 'info auto-load python-scripts' "$program")
  local loaded
  loaded=$("${user_gdb[@]}" 2>&1)
  if ! listed No "$loaded"; then
    printf 'GDB did not decline %s with no safe-path for it:\n%s\n' "$script" "$loaded"
    exit 1
  fi
  # shellcheck source-path=SCRIPTDIR source=../package/readme_block.sh
  source "$here/../package/readme_block.sh"
  readme_block "$here/../../README.md" gdbinit >"$home/.gdbinit"
  loaded=$("${user_gdb[@]}" 2>&1)
  if ! listed Yes "$loaded"; then
    printf 'GDB did not load %s with ~/.gdbinit:\n%s\n' "$script" "$loaded"
    exit 1
  fi

  # Each row: a GDB command, then what it prints: the value after "$N = ",
  # the type `whatis` names, or an error's message; nothing for a command
  # that prints nothing.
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
    "print fromOne|view [1, 4) = {[1] = 3, [2] = 6, [3] = 9}"
    "print face|view [-1, 1) x [1, 3) = {[-1] = {[1] = 2, [2] = 6}, [0] = {[1] = 4, [2] = 8}}"
    "print noRows|[4, 4) x [0, 3) = {}"
    "print noView|view [0, 0) x [0, 0) x [0, 0) = {}"
    "print -elements 2 -- grid|[-1, 2) x [0, 3) = {[-1] = {[0] = 1, [1] = 2...}, [0] = {[0] = 4, [1] = 5...}...}"
    "print -max-depth 1 -- cube|[0, 2) x [-1, 1) x [1, 3) = {[0] = {...}, [1] = {...}}"
    # Every range static: the ranges from the type, the packed strides of
    # its order; the rows of rows of box too.
    "print table|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, [1] = 0, [2] = 0, [3] = 0, [4] = 0, [5] = -3}"
    "print kernel|[-1, 2) x [0, 2) = {[-1] = {[0] = 1, [1] = 4}, [0] = {[0] = 2, [1] = 5}, [1] = {[0] = 3, [1] = 6}}"
    "print box|[0, 2) x [-1, 1) x [1, 3) = {[0] = {[-1] = {[1] = 1, [2] = 2}, [0] = {[1] = 3, [2] = 4}}, [1] = {[-1] = {[1] = 5, [2] = 6}, [0] = {[1] = 7, [2] = 8}}}"
    "print reversed|[4, 4) = {}"
    "print noKernel|[2, 2) x [-1, 2) = {}"
    "print -elements 1 -- kernel|[-1, 2) x [0, 2) = {[-1] = {[0] = 1...}...}"
    # The xmethods: elements by their indexes, in every storage order and
    # through a reference, and the queries. None of these has an
    # out-of-line copy in the program (see the rows with them disabled).
    "print numbers[-2]|7"
    "print numbers[5]|-3"
    "print alias[0]|54"
    "print middle[-1]|0"
    "print readOnly[103]|1"
    "print fromOne[1]|3"
    "print points[11].y|0.125"
    "print grid.element(1, 2)|9"
    "print grid.operator()(-1, 0)|1"
    "print cube.element(1, 0, 2)|8"
    "print deep.element(0, 1, 0, 6)|4"
    "print corner.element(1, 2)|9"
    "print column.element(1)|9"
    "print face.element(0, 2)|8"
    "whatis readOnly[100]|type = const double"
    "print numbers.lower()|-2"
    "print numbers.upper()|6"
    "print numbers.lower(0)|-2"
    "print numbers.upper(0)|6"
    "print cube.lower(1)|-1"
    "print cube.upper(2)|3"
    "print grid.extent(1)|3"
    "print noRows.extent(0)|0"
    "print numbers.size()|8"
    "print cube.size()|8"
    "print corner.size()|4"
    "print noView.size()|0"
    "whatis grid.size()|type = unsigned long"
    "print cube.stride(2)|4"
    "print face.stride(0)|2"
    "print column.stride(0)|3"
    "print noRows.empty()|true"
    "print grid.contains(1, 2)|true"
    "print grid.contains(2, 0)|false"
    "print table[-2]|7"
    "print table[5]|-3"
    "print kernel.element(1, 1)|6"
    "print kernel.element(-1, 1)|4"
    "print box.element(1, 0, 2)|8"
    "print kernel.stride(0)|1"
    "print kernel.stride(1)|3"
    "print box.stride(0)|4"
    "print kernel.lower(1)|0"
    "print kernel.extent(0)|3"
    "print kernel.size()|6"
    "print reversed.size()|0"
    "print reversed.empty()|true"
    "print noKernel.extent(1)|3"
    "print kernel.contains(1, 2)|false"
    # A bad index or dimension is an error worded as the program's report.
    "print numbers[6]|BoundedArray index 6 is outside its range [-2, 6)"
    "print fromOne[0]|BoundedArray index 0 is outside its range [1, 4)"
    "print emptyAbove[4]|BoundedArray index 4 is outside its range [4, 4)"
    "print grid.element(2, 0)|BoundedArray index (2, 0) is outside its range [-1, 2) x [0, 3) in dimension 1"
    "print cube.element(0, -1, 3)|BoundedArray index (0, -1, 3) is outside its range [0, 2) x [-1, 1) x [1, 3) in dimension 3"
    "print grid.lower(2)|BoundedArray dimension 2 is outside its range [0, 2)"
    "print table[6]|BoundedArray index 6 is outside its range [-2, 6)"
    "print reversed[4]|BoundedArray index 4 is outside its range [4, 4)"
    "print kernel.element(1, 2)|BoundedArray index (1, 2) is outside its range [-1, 2) x [0, 2) in dimension 2"
    # Without the xmethods GDB has nothing to call.
    "disable xmethod progspace bounded_array|"
    "print numbers.extent(0)|Couldn't find method bounded_array::BoundedArray::extent"
    "print face.size()|Cannot evaluate function -- may be inlined"
    "enable xmethod progspace bounded_array|"
    # An element is the program's own: assigning it changes the array.
    "print numbers[1] = 12|12"
    "print numbers|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, [1] = 12, [2] = 0, [3] = 0, [4] = 0, [5] = -3}"
    "print table[1] = 12|12"
    "print table|[-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, [1] = 12, [2] = 0, [3] = 0, [4] = 0, [5] = -3}"
  )
  local commands=(-ex "break program.cpp:$line" -ex run -ex 'info auto-load python-scripts')
  local expected="" check
  for check in "${checks[@]}"; do
    commands+=(-ex 'echo @@check\n' -ex "${check%%|*}")
    expected+="${check#*|}"$'\n'
  done
  local output
  output=$("$debugger" -batch -nx -iex 'set debuginfod enabled off' -iex 'set disable-randomization off' \
    -iex 'set print address off' -iex "add-auto-load-safe-path $auto_load" "${commands[@]}" "$program" 2>&1)
  if ! listed Yes "$output"; then
    printf 'GDB did not auto-load %s\n\nGDB output:\n%s\n' "$script" "$output"
    exit 1
  fi
  # What each command printed, on one line: a value without its "$N = ", an
  # error from an xmethod without GDB's words around its message.
  local printed
  printed=$(awk '
    /^@@check$/ { if (n++) print text; text = ""; next }
    !n || /^Error while executing Python code\.$/ { next }
    { sub(/^\$[0-9]+ = /, ""); sub(/^Python Exception <class .gdb\.GdbError.>: /, ""); text = text (text == "" ? "" : " | ") $0 }
    END { if (n) print text }' <<<"$output")
  compare "${expected%$'\n'}" "$printed" "$output"
  echo "GDB auto-loaded $script (from ~/.local with ~/.gdbinit's safe-path), and printed ${#checks[@]} values as expected"
}

check_lldb() {
  local script=$prefix/share/lldb/bounded_array_formatters.py
  [ -f "$script" ] || { echo "the install has no $script"; exit 1; }
  # Subscripts as indexes: the command `index`, and a child looked up by its
  # name. Sourced so that LLDB goes on past the errors, which -b would not.
  cat >"$work/subscripts.lldb" <<'SUBSCRIPTS'
index numbers[-2]
index alias[5]
index fromOne[1]
index readOnly[100]
index grid[1][2]
index cube[1][0][2]
index face[0][2]
index points[11].y
index grid[1]
index middle
index table[-2]
index kernel[1][1]
index box[1][0][2]
script print(lldb.frame.FindVariable("numbers").GetChildMemberWithName("[-2]"))
script print(lldb.frame.FindVariable("fromOne").GetChildMemberWithName("[1]"))
script print(lldb.frame.FindVariable("cube").GetChildMemberWithName("[1]").GetChildMemberWithName("[-1]").GetChildMemberWithName("[2]"))
script print(lldb.frame.FindVariable("fromOne").GetChildMemberWithName("[0]").IsValid())
index numbers[6]
index fromOne[0]
index grid[2][0]
index numbers[1][2]
index numbers[x]
index nothing[1]
index indexes[1]
index kernel[1][2]
index reversed[4]
SUBSCRIPTS
  local output
  output=$("$debugger" -b -x -o "command script import $script" -o 'settings set target.disable-aslr false' \
    -o "breakpoint set -f program.cpp -l $line" -o 'process launch' \
    -o 'frame variable numbers empty emptyAbove halves points alias' \
    -o 'frame variable middle readOnly noElements emptySection indexes noIndexes' \
    -o 'frame variable grid cube deep corner column fromOne face noRows noView' \
    -o 'frame variable table kernel box reversed noKernel' \
    -o "command source -e false $work/subscripts.lldb" \
    -o 'settings set target.max-children-count 3' -o 'frame variable numbers' \
    -o 'settings set target.max-children-count 2' -o 'frame variable grid' "$program" 2>&1)
  # From the first `frame variable` on, without LLDB's own advice lines,
  # with the reference's address and the scratch directory left out, and
  # class names as clang writes them: g++ spells out the default template
  # arguments (Rank 1, RowMajor, DynamicBounds) that clang leaves out.
  local printed
  printed=$(sed -n '/^(lldb) frame variable/,$p' <<<"$output" | grep -v '^\*\*\*' |
    sed -e 's/^\((const bounded_array::BoundedArray &) alias = \)0x[0-9a-f]* /\1/' -e "s|$work/||" \
      -e '/^(/s/, bounded_array::DynamicBounds>/>/g' -e '/^(/s/, 1, bounded_array::RowMajor>/>/g' -e '/^(/s/, bounded_array::RowMajor>/>/g')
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
(lldb) frame variable grid cube deep corner column fromOne face noRows noView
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
(const GridColumn) fromOne = view [1, 4) {
  [1] = 3
  [2] = 6
  [3] = 9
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
(lldb) frame variable table kernel box reversed noKernel
(Table) table = [-2, 6) {
  [-2] = 7
  [-1] = 0
  [0] = 54
  [1] = 0
  [2] = 0
  [3] = 0
  [4] = 0
  [5] = -3
}
(const Kernel) kernel = [-1, 2) x [0, 2) {
  [-1] = {
    [0] = 1
    [1] = 4
  }
  [0] = {
    [0] = 2
    [1] = 5
  }
  [1] = {
    [0] = 3
    [1] = 6
  }
}
(const Box) box = [0, 2) x [-1, 1) x [1, 3) {
  [0] = {
    [-1] = {
      [1] = 1
      [2] = 2
    }
    [0] = {
      [1] = 3
      [2] = 4
    }
  }
  [1] = {
    [-1] = {
      [1] = 5
      [2] = 6
    }
    [0] = {
      [1] = 7
      [2] = 8
    }
  }
}
(const Reversed) reversed = [4, 4) {}
(const NoKernel) noKernel = [2, 2) x [-1, 2) {}
(lldb) command source -e false subscripts.lldb
Executing commands in 'subscripts.lldb'.
(lldb) index numbers[-2]
(int) numbers[-2] = 7
(lldb) index alias[5]
(int) alias[5] = -3
(lldb) index fromOne[1]
(const double) fromOne[1] = 3
(lldb) index readOnly[100]
(const double) readOnly[100] = -0.5
(lldb) index grid[1][2]
(double) grid[1][2] = 9
(lldb) index cube[1][0][2]
(int) cube[1][0][2] = 8
(lldb) index face[0][2]
(int) face[0][2] = 8
(lldb) index points[11].y
(double) points[11].y = 0.125
(lldb) index grid[1]
(bounded_array::BasicBoundedArray<double, 2>) grid[1] = {
  [0] = 7
  [1] = 8
  [2] = 9
}
(lldb) index middle
(const bounded_array::BoundedSpan) middle = view [-1, 2) {
  [-1] = 0
  [0] = 54
  [1] = 0
}
(lldb) index table[-2]
(int) table[-2] = 7
(lldb) index kernel[1][1]
(int) kernel[1][1] = 6
(lldb) index box[1][0][2]
(int) box[1][0][2] = 8
(lldb) script print(lldb.frame.FindVariable("numbers").GetChildMemberWithName("[-2]"))
(int) [-2] = 7
(lldb) script print(lldb.frame.FindVariable("fromOne").GetChildMemberWithName("[1]"))
(const double) [1] = 3
(lldb) script print(lldb.frame.FindVariable("cube").GetChildMemberWithName("[1]").GetChildMemberWithName("[-1]").GetChildMemberWithName("[2]"))
(int) [2] = 6
(lldb) script print(lldb.frame.FindVariable("fromOne").GetChildMemberWithName("[0]").IsValid())
False
(lldb) index numbers[6]
error: BoundedArray index 6 is outside its range [-2, 6)
(lldb) index fromOne[0]
error: BoundedArray index 0 is outside its range [1, 4)
(lldb) index grid[2][0]
error: BoundedArray index (2, 0) is outside its range [-1, 2) x [0, 3) in dimension 1
(lldb) index numbers[1][2]
error: BoundedArray of rank 1: 2 indexes given
(lldb) index numbers[x]
error: not an index subscript: '[x]'
(lldb) index nothing[1]
error: no variable 'nothing' in this frame
(lldb) index indexes[1]
error: indexes is not an array or a view of bounded_array
(lldb) index kernel[1][2]
error: BoundedArray index (1, 2) is outside its range [-1, 2) x [0, 2) in dimension 2
(lldb) index reversed[4]
error: BoundedArray index 4 is outside its range [4, 4)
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
  echo "LLDB printed the arrays and views, and the elements at their indexes, as expected"
}

case $kind in
  gdb) check_gdb ;;
  lldb) check_lldb ;;
  *) echo "unknown debugger kind: $kind"; exit 2 ;;
esac
