#!/usr/bin/env bash
# Format check, clang-tidy and cppcheck over the project's own sources.
# Usage: tools/static_analysis.sh CLANG_BUILD_DIR FUZZ_BUILD_DIR
# (build folders configured with compile_commands.json by clang++-19).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_build=$1 fuzz_build=$2
sources=$(git ls-files '*.cpp' '*.hpp' array/bounded_array mpi/bounded_array_mpi)

echo "== clang-format"
# shellcheck disable=SC2086 # a list of paths without spaces
clang-format-19 --dry-run --Werror $sources

echo "== clang-tidy"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
tidy() {  # build folder, file regex, extra clang-tidy arguments
  run-clang-tidy-19 -quiet -p "$1" "${@:3}" "$PWD/$2" >"$log" 2>&1 || { grep -E -A3 'error:|warning:' "$log"; exit 1; }
}
# The static analyzer would walk each of the bounds table's hundreds of
# array types path by path, longer than every other file together: that
# file gets every other check.
tidy "$clang_build" '(demo|tests|benchmarks)/(?!static_bounds_table_test).*\.cpp$'
tidy "$clang_build" 'tests/static_bounds_table_test\.cpp$' '-checks=-clang-analyzer-*'
tidy "$fuzz_build" 'fuzz/.*\.cpp$'

echo "== cppcheck"
cppcheck --std=c++20 --language=c++ --enable=warning,performance,portability --library=tools/googletest.cfg \
  --inline-suppr --error-exitcode=1 --suppress=missingIncludeSystem -q -I array -I mpi -I demo \
  demo/*.cpp fuzz/*.cpp tests/*.cpp tests/demo/*.cpp tests/mpi/*.cpp benchmarks/*.cpp
echo "static analysis: clean"
