#!/usr/bin/env bash
# Usage: reference_example.sh REFERENCE INCLUDE_DIR CXX "CXXFLAGS" PROGRAM ["LAUNCHER"]
# Builds and runs a worked example of the reference from the reference's own
# text, so that the example a reader copies is the one that is tested:
#   - every fenced block directly below a line "<!-- tests/docs: PROGRAM -->"
#     (PROGRAM a file name, such as heat.cpp), in order, is the source, built
#     as PROGRAM in a scratch folder with CXX and CXXFLAGS;
#   - the fenced block below "<!-- tests/docs: PROGRAM runs -->" is a terminal
#     session: each "$ ./name args" line is a run, and the lines after it are
#     what that run writes, standard output and then standard error, exactly.
#     A run that writes to standard error must exit with status 1 (a report),
#     any other with status 0.
#   - LAUNCHER, when given, is a command put before each run (an MPI job's
#     launcher, such as "mpirun -n 4").
set -euo pipefail
reference=$1 include=$(cd "$2" && pwd) cxx=$3 cxx_flags=$4 program=$5
read -ra launcher <<<"${6:-}"
name=${program%.cpp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blocks() {  # marker name: prints every fenced block marked with it, a blank line between two
  awk -v marker="<!-- tests/docs: $1 -->" '
    $0 == marker { state = "marker"; next }
    state == "marker" && /^```/ { if (found) print ""; state = "inside"; found = 1; next }
    state == "marker" { exit 2 }
    state == "inside" && /^```/ { state = ""; next }
    state == "inside" { print }
    END { if (state != "" || !found) exit 2 }' "$reference"
}
for marker in "$program" "$program runs"; do
  blocks "$marker" >/dev/null || { echo "$reference: no fenced block directly below <!-- tests/docs: $marker -->"; exit 1; }
done
blocks "$program" >"$work/$program"
blocks "$program runs" >"$work/session"

echo "== $program: $(wc -l <"$work/$program") lines from $reference"
# shellcheck disable=SC2086 # the flags are a list
if ! (cd "$work" && "$cxx" $cxx_flags -I"$include" "$program" -o "$name") >"$work/log" 2>&1; then
  cat -n "$work/$program"
  cat "$work/log"
  echo "$program does not compile: $cxx $cxx_flags"
  exit 1
fi

# The session, as run commands and the output each must write.
commands=()
while IFS= read -r line; do
  if [[ $line == '$ '* ]]; then
    commands+=("${line#'$ '}")
    : >"$work/expected.${#commands[@]}"
  elif [ ${#commands[@]} -gt 0 ]; then
    printf '%s\n' "$line" >>"$work/expected.${#commands[@]}"
  else
    echo "the session below <!-- tests/docs: $program runs --> must start with a \"\$ ./$name\" line"
    exit 1
  fi
done <"$work/session"

failed=0
for run in "${!commands[@]}"; do
  command=${commands[$run]}
  read -ra words <<<"$command"
  if [ "${words[0]}" != "./$name" ]; then
    echo "\"$command\" in the session is not a run of ./$name"
    exit 1
  fi
  status=0
  (cd "$work" && "${launcher[@]}" "${words[@]}") >"$work/out" 2>"$work/err" || status=$?
  expected_status=0
  [ ! -s "$work/err" ] || expected_status=1
  echo "== $command: exit status $status"
  cat "$work/out" "$work/err" | tee "$work/written"
  if ! diff -u --label "the reference's session" --label "what it wrote" "$work/expected.$((run + 1))" \
      "$work/written"; then
    echo "$command does not write what the reference shows"
    failed=1
  fi
  if [ "$status" != "$expected_status" ]; then
    echo "$command: exit status $status, where it must be $expected_status"
    failed=1
  fi
done
exit "$failed"
