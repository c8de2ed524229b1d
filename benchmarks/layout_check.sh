#!/usr/bin/env bash
# Checks that the figures do not depend on where the linker puts the loops.
# Usage: benchmarks/layout_check.sh PRESET [CPU]   (PRESET: release or clang)
#
# Builds the benchmark four times: aligned (the default) and not, each with
# the code where it falls and moved by SHIFT bytes (layout_shift.cpp.in). It
# runs the in-cache loops of each, where code placement shows, and the
# aligned build with no shift twice, so that the run-to-run noise is there to
# compare with. Every loop must start on a 64-byte line in the aligned
# builds (loop_alignment.py). Results: build/layout-PRESET/*.json and the
# comparisons printed by ratios.py --compare.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1 cpu=${2:-2}
shift_bytes=2080  # 32 lines and a half: the aligned loops move by whole lines, the others by half of one
out=build/layout-$preset
mkdir -p "$out"
run() {  # build folder, result name
  taskset -c "$cpu" "$1/benchmarks/bounded_array_benchmark" --benchmark_filter=/4KiB/ --benchmark_min_time=0.05 \
    --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out/$2.json" --benchmark_out_format=json >/dev/null
}
for variant in a0 a$shift_bytes u0 u$shift_bytes; do
  dir=$out/$variant
  align=ON
  [[ $variant == u* ]] && align=OFF
  cmake --preset "$preset" -B "$dir" -DBOUNDED_ARRAY_BENCHMARK_ALIGN=$align \
    -DBOUNDED_ARRAY_BENCHMARK_SHIFT="${variant:1}" -DBOUNDED_ARRAY_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir" --target bounded_array_benchmark >/dev/null
  echo "$variant: $(benchmarks/loop_alignment.py "$dir/benchmarks/bounded_array_benchmark" | tail -n 1)"
done
run "$out/a0" a0
run "$out/a0" a0-again
run "$out/a$shift_bytes" a$shift_bytes
run "$out/u0" u0
run "$out/u$shift_bytes" u$shift_bytes
for pair in a0:a0-again a0:a$shift_bytes u0:u$shift_bytes; do
  echo "== ${pair%:*} -> ${pair#*:}"
  benchmarks/ratios.py --compare "$out/${pair%:*}.json" "$out/${pair#*:}.json" | tail -n 3
done
