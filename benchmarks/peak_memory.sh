#!/usr/bin/env bash
# Usage: peak_memory.sh BUILD_DIR
# Peak resident memory of the demo on the sample input against a trivial
# C++ program that writes one line, each the best of five runs.
set -euo pipefail
build=$1
peak() {  # command... ; prints the smallest "Maximum resident set size" in KiB
  local best=""
  for _ in 1 2 3 4 5; do
    kib=$(printf '1 2 3 4 5\n9 8 7\n' | /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}')
    if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then best=$kib; fi
  done
  echo "$best"
}
demo=$(peak "$build/demo/bounded_array_demo")
baseline=$(peak "$build/benchmarks/one_line")
echo "demo peak RSS: $demo KiB; one-line program: $baseline KiB; ratio $(awk "BEGIN {printf \"%.3f\", $demo / $baseline}")"
