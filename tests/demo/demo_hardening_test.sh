#!/usr/bin/env bash
# Reads the demo's hardening back from the built binary: a position-
# independent executable, full RELRO (a GNU_RELRO segment, bound at start-up
# with BIND_NOW) and the stack protector (a reference to __stack_chk_fail).
# Exits 77 (skipped) without readelf.
#
# _FORTIFY_SOURCE leaves no mark of its own: it shows only as __*_chk calls
# where the compiler cannot prove a buffer large enough, and the demo has no
# such call (its read() and poll() calls have sizes the compiler proves or
# cannot know), so its checked calls are listed for information only.
#
# Usage: demo_hardening_test.sh BINARY
set -euo pipefail

binary=$1
command -v readelf >/dev/null || { echo "readelf is not installed"; exit 77; }

header=$(readelf -hW "$binary")
segments=$(readelf -lW "$binary")
dynamic=$(readelf -dW "$binary")
symbols=$(readelf --dyn-syms -W "$binary")

failed=0
expect() {  # description, extended regex, text
  if grep -qE -- "$2" <<<"$3"; then
    echo "ok: $1"
  else
    echo "FAIL: $1 (no match for: $2)"
    failed=1
  fi
}

expect "position-independent executable (ELF type DYN)" 'Type:[[:space:]]+DYN' "$header"
expect "an executable, not a shared library (INTERP segment)" '^[[:space:]]*INTERP[[:space:]]' "$segments"
expect "RELRO segment" '^[[:space:]]*GNU_RELRO[[:space:]]' "$segments"
expect "immediate binding (BIND_NOW)" '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*[[:space:]]NOW([[:space:]]|$)' "$dynamic"
expect "stack protector (__stack_chk_fail)" '[[:space:]]__stack_chk_fail(@|$)' "$symbols"

checked=$(grep -oE '[[:space:]]__[A-Za-z0-9_]+_chk(@|[[:space:]]|$)' <<<"$symbols" | grep -v __stack_chk_fail |
  tr -d ' @' | sort -u | tr '\n' ' ' || true)
echo "fortified calls: ${checked:-none}"
exit "$failed"
