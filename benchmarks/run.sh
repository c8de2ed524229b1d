#!/usr/bin/env bash
# Runs the whole benchmark the way BENCHMARKS.md's figures were taken.
# Usage: benchmarks/run.sh BUILD_DIR NAME [CPU]
#
# Waits (up to 15 minutes) for the machine's one-minute load average to drop
# below MAX_LOAD (1.5 unless set), then runs the binary pinned to one CPU (2
# unless given): the in-cache size with 12 repetitions, the past-the-cache
# size with 6 (each of its repetitions makes and fills a 256 MiB array, and
# the gathers take most of a second per pass). Writes NAME-4KiB.json and
# NAME-256MiB.json; read them together with `benchmarks/ratios.py
# NAME-4KiB.json NAME-256MiB.json`.
set -euo pipefail
build=$1 name=$2 cpu=${3:-2}
max_load=${MAX_LOAD:-1.5}
binary=$build/benchmarks/bounded_array_benchmark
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
part 4KiB 12
part 256MiB 6
echo "$name: done, load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M:%S)"
