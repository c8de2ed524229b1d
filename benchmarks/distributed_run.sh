#!/usr/bin/env bash
# Runs the distributed step benchmark on 1, 2, 4 and 8 processes, the way
# docs/design.md's figures were taken. Usage: benchmarks/distributed_run.sh
# BUILD_DIR [ROUNDS] [STEPS]. Open MPI's launcher: --oversubscribe lets a
# shared machine start 8 processes whatever its free cores.
set -euo pipefail
build=$1 rounds=${2:-5} steps=${3:-10}
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at $(date -u +%H:%M:%S)"
for processes in 1 2 4 8; do
  mpirun --quiet --oversubscribe -n "$processes" "$build/benchmarks/distributed_step" "$rounds" "$steps"
done
