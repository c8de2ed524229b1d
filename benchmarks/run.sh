#!/usr/bin/env bash
# Runs the whole benchmark the way docs/design.md's figures were taken.
# Usage: benchmarks/run.sh BUILD_DIR NAME [CPU]
#
# Waits (up to 15 minutes) for the machine's one-minute load average to drop
# below MAX_LOAD (1.5 unless set), then runs the binary pinned to one CPU (2
# unless given), 12 repetitions of every benchmark, one size after the
# other: SIZES, "4KiB 256MiB" unless set. Writes NAME-4KiB.json and
# NAME-256MiB.json; read them together with `benchmarks/ratios.py
# NAME-4KiB.json NAME-256MiB.json`. BENCHMARK names the binary in
# BUILD_DIR/benchmarks (bounded_array_benchmark unless set; md_benchmark
# for arrays of any rank, with SIZES="16KiB 256MiB"). The in-cache size takes about a minute
# and a half, the other about ten: each of its repetitions makes and fills
# a 256 MiB array, and a gather takes most of a second a pass.
set -euo pipefail
build=$1 name=$2 cpu=${3:-2}
max_load=${MAX_LOAD:-1.5}
binary=$build/benchmarks/${BENCHMARK:-bounded_array_benchmark}
load() { cut -d' ' -f1 /proc/loadavg; }
for _ in $(seq 45); do
  awk -v l="$(load)" -v m="$max_load" 'BEGIN { exit !(l < m) }' && break
  sleep 20
done
part() {  # size, repetitions
  echo "$name $1: load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M:%S)"
  taskset -c "$cpu" "$binary" --benchmark_filter="/$1/" --benchmark_min_time=0.05 --benchmark_repetitions="$2" \
    --benchmark_enable_random_interleaving=true --benchmark_out="$name-$1.json" --benchmark_out_format=json \
    >/dev/null
}
for size in ${SIZES:-4KiB 256MiB}; do
  part "$size" 12
done
echo "$name: done, load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M:%S)"
