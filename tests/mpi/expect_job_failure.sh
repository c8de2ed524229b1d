#!/usr/bin/env bash
# Runs a job that must fail: its status must be 1, within a time limit, and
# of its standard error exactly one line must be a process's ("rank <r>: "),
# matching a pattern. The launcher may add lines of its own (Open MPI's
# notice of MPI_Abort, even with --quiet at times).
# Usage: expect_job_failure.sh SECONDS PATTERN COMMAND...
set -uo pipefail
limit=$1 pattern=$2
shift 2
err=$(mktemp)
trap 'rm -f "$err"' EXIT
timeout --kill-after=5 "$limit" "$@" 2>"$err" >/dev/null
status=$?
echo "status $status; standard error:"
cat "$err"
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "FAIL: the job did not end within $limit seconds"
  exit 1
fi
if [ "$status" != 1 ]; then
  echo "FAIL: exit status $status, expected 1"
  exit 1
fi
ours=$(grep -E '^rank [0-9?]+: ' "$err")
if [ "$(grep -cE '^rank [0-9?]+: ' "$err")" != 1 ] || ! grep -Eq -- "$pattern" <<<"$ours"; then
  echo "FAIL: not exactly one process's line, matching: $pattern"
  exit 1
fi
echo "PASS"
