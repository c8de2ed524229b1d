#!/usr/bin/env bash
# Builds and runs the benchmarks in the builds users use, and writes one
# table of ratios to the raw pointer per build (suite_tables.py).
# Usage: benchmarks/suite.sh [OUT_DIR]          (build/suite unless given)
#
# The builds: g++ and clang++-19, each at -O2, -O2 -g (RelWithDebInfo's
# flags), -O3 (Release's) and -O3 -march=native, all with -DNDEBUG; gfortran
# gets the same optimisation flags. Each build's three binaries run pinned
# to CPU (2 unless set), REPETITIONS (15 unless set) repetitions of every
# benchmark, randomly interleaved, each at least 0.05 s; the tables take
# every benchmark's fastest repetition. QUICK=1 runs the in-cache sizes
# only, with 3 repetitions, to see that everything builds and runs. BUILDS
# picks builds by name (e.g. BUILDS="gcc-O3-native clang-O3-native"). The
# whole matrix takes about 20 minutes, builds included; JSON and tables
# are in OUT_DIR.
# BUILD_ONLY=1 configures and builds, and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/suite}")
cpu=${CPU:-2}
reps=${REPETITIONS:-15}
[[ ${QUICK:-0} == 1 ]] && reps=3
mkdir -p "$out"

declare -A compiler=([gcc]=g++ [clang]=clang++-19)
declare -A flags=([O2]="-O2" [O2-g]="-O2 -g" [O3]="-O3" [O3-native]="-O3 -march=native")
all=()
for c in gcc clang; do
  for f in O2 O2-g O3 O3-native; do
    all+=("$c-$f")
  done
done
read -r -a builds <<<"${BUILDS:-${all[*]}}"

for build in "${builds[@]}"; do
  c=${build%%-*} f=${build#*-}
  dir=$out/$build
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="${compiler[$c]}" \
    -DCMAKE_CXX_FLAGS_RELEASE="${flags[$f]} -DNDEBUG" -DCMAKE_Fortran_FLAGS_RELEASE="${flags[$f]}" \
    -DBOUNDED_ARRAY_BUILD_TESTS=OFF -DBOUNDED_ARRAY_BUILD_DEMO=OFF -DBOUNDED_ARRAY_INSTALL=OFF \
    -DBOUNDED_ARRAY_WARNINGS_AS_ERRORS=ON >"$dir.configure.log"
  cmake --build "$dir" -j6 --target kernels_benchmark bounded_array_benchmark md_benchmark >"$dir.build.log"
  echo "$build: built (${compiler[$c]} ${flags[$f]})"
done
[[ ${BUILD_ONLY:-0} == 1 ]] && exit 0

run() {  # build, binary, part, filter
  taskset -c "$cpu" "$out/$1/benchmarks/$2" --benchmark_filter="$4" --benchmark_min_time=0.05 \
    --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out/$1-$3.json" --benchmark_out_format=json >/dev/null
}
for build in "${builds[@]}"; do
  echo "$build: running, load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M:%S)"
  if [[ ${QUICK:-0} == 1 ]]; then
    run "$build" kernels_benchmark kernels /16KiB/
  else
    run "$build" kernels_benchmark kernels .
  fi
  run "$build" bounded_array_benchmark 1d '^int/(own|view|caller|section)_(read|write)/4KiB/|^int/gather_copy/4KiB/'
  run "$build" md_benchmark md '^int/(rows|columns|block|rows3)_(read|write)/16KiB/'
done
echo "done at $(date -u +%H:%M:%S), load average $(cut -d' ' -f1-3 /proc/loadavg)"
benchmarks/suite_tables.py "$out" "${builds[@]}" | tee "$out/tables.md"
