# shellcheck shell=bash
# Sourced by the scripts in this folder. README.md marks each snippet they run
# with a line "<!-- tests/package: NAME -->" directly above its fenced block,
# so the scripts run the README's own text and a moved or renamed snippet
# fails them instead of going stale.

# Usage: readme_block README NAME: prints the block's lines without the fences.
readme_block() {
  local block
  if ! block=$(awk -v marker="<!-- tests/package: $2 -->" '
    $0 == marker { state = "marker"; next }
    state == "marker" && /^```/ { state = "inside"; next }
    state == "marker" { exit 2 }
    state == "inside" && /^```/ { state = "closed"; exit }
    state == "inside" { print }
    END { if (state != "closed") exit 2 }' "$1") || [ -z "$block" ]; then
    echo "$1: no fenced block directly below <!-- tests/package: $2 -->" >&2
    return 1
  fi
  printf '%s\n' "$block"
}
