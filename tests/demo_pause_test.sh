#!/usr/bin/env bash
# Drives the demo in a real terminal under tmux: the values are typed at the
# prompts, then the pause must show its prompt, wait, end on one key press
# and leave the terminal mode as it was. Exits 77 (skipped) without tmux.
set -euo pipefail

demo=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.socket"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  tmux_ capture-pane -p -t demo || true
  exit 1
}

# capture-pane drops trailing spaces, so patterns carry none.
wait_for_screen() {
  for _ in $(seq 1 200); do
    tmux_ capture-pane -p -t demo | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $1"
}

wait_for_file() {
  for _ in $(seq 1 200); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  fail "the demo did not end"
}

tmux_ new-session -d -s demo -x 100 -y 30 \
  "stty -g > '$work/before'; '$demo'; echo \$? > '$work/status'; stty -g > '$work/after'; sleep 60"

wait_for_screen "Enter 5 integers:"
tmux_ send-keys -t demo "1 2 3 4 5" Enter
wait_for_screen "Enter 3 elements:"
tmux_ send-keys -t demo "9 8 7" Enter
wait_for_screen "Press any key to continue . . ."

sleep 0.5
[ ! -e "$work/status" ] || fail "the demo ended without waiting for a key"

tmux_ send-keys -t demo q
wait_for_file "$work/status"
wait_for_file "$work/after"

[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status"), expected 0"
cmp -s "$work/before" "$work/after" || fail "terminal mode changed: $(cat "$work/before") -> $(cat "$work/after")"
screen=$(tmux_ capture-pane -p -t demo)
grep -qF "list3: 7 0 54 0 15 0 8 0" <<<"$screen" || fail "the dialogue did not finish"
grep -qF "Press any key to continue . . .q" <<<"$screen" && fail "the key was echoed"
echo "PASS: prompt shown, one key ended the run, terminal restored"
