#!/usr/bin/env bash
# Drives the demo in a real terminal under tmux, one case per terminal
# condition the pause tells apart: which key ends it (and that none of its
# bytes reach the shell afterwards), the signals that end or suspend it,
# keys typed too early, and the runs that must not pause at all. Every case
# checks the exit status and that the terminal's mode is the same before and
# after. Exits 77 (skipped) without tmux.
#
# Usage: demo_pause_test.sh DEMO [CASE...]   (all cases when none is named)
set -euo pipefail

demo=$(realpath "$1")
shift
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.socket"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tmux_ new-session -d -s keep-the-server "sleep 600"  # each case ends its own session

# What runs in the terminal, in its case's folder: saves the mode, runs the
# demo as told (its pid in `pid`), saves its status and the mode again, then
# reads one line into `leftover`. The test types "END" there, so any byte the
# demo left unread in the terminal shows in front of it.
cat >"$work/pane.sh" <<'EOF'
cd "$1" || exit 1
demo=$2 how=$3
run() { bash -c 'echo $$ > pid; exec "$0"' "$demo"; }
stty -g >before
case $how in
  terminal) run; status=$? ;;
  stdout-to-file) run >out; status=$? ;;
  stdin-from-pipe) printf '1 2 3 4 5\n9 8 7\n' | run; status=$? ;;
  job-control)
    # The demo as a job of its own, as an interactive shell runs it, so
    # that Ctrl-Z stops it alone and this script sees it stopped.
    set -m
    run; status=$?
    if [ $status = 148 ]; then  # stopped by SIGTSTP
      stty -g >stopped
      IFS= read -r _  # the test looks at the stopped demo, then types a line
      fg >/dev/null; status=$?
    fi
    ;;
esac
echo $status >status.part && mv status.part status
stty -g >after
IFS= read -r -t 20 line
printf '%s' "$line" >leftover.part && mv leftover.part leftover
sleep 60
EOF

case_dir=
fail() {
  echo "FAIL [$case_name]: $*"
  local pid
  pid=$(cat "$case_dir/pid" 2>/dev/null || true)
  if [ -n "$pid" ] && [ -e "/proc/$pid/stat" ]; then
    echo "the demo (pid $pid) is in state $(cut -d' ' -f3 "/proc/$pid/stat") (R running, S waiting, T stopped)"
  fi
  echo "--- screen ---"
  tmux_ capture-pane -p -t "$case_name" || true
  echo "--------------"
  exit 1
}

screen() { tmux_ capture-pane -p -t "$case_name"; }

# capture-pane drops trailing spaces, so patterns carry none.
wait_for_screen() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $1"
}

wait_for_file() {
  for _ in $(seq 1 100); do
    [ -e "$case_dir/$1" ] && return 0
    sleep 0.05
  done
  fail "$2"
}

keys() { tmux_ send-keys -t "$case_name" "$@"; }

# Starts the case's terminal running pane.sh, or an interactive shell.
start() {
  case_dir="$work/$case_name"
  mkdir "$case_dir"
  if [ "$1" = interactive-shell ]; then
    tmux_ new-session -d -s "$case_name" -x 100 -y 30 \
      "env HISTFILE= PS1='ready> ' bash --norc --noprofile -i"
    wait_for_screen "ready>"
    keys "bash '$work/pane.sh' '$case_dir' '$demo' terminal" Enter
  else
    tmux_ new-session -d -s "$case_name" -x 100 -y 30 "bash '$work/pane.sh' '$case_dir' '$demo' '$1'"
  fi
}

type_values() {
  wait_for_screen "Enter 5 integers:"
  keys "1 2 3 4 5" Enter
  wait_for_screen "Enter 3 elements:"
  keys "9 8 7" Enter
}

wait_for_prompt() {
  wait_for_screen "list3: 7 0 54 0 15 0 8 0"
  wait_for_screen "Press any key to continue . . ."
}

still_waiting() {
  sleep 0.5
  [ ! -e "$case_dir/status" ] || fail "the demo ended without waiting for a key ($1)"
}

# The demo ended with `expected` status; the mode is as it was, and the
# shell's next read of the terminal sees only what is typed after the end.
finish() {
  local expected=$1
  wait_for_file status "the demo did not end"
  wait_for_file after "the mode was not saved after the run"
  [ "$(cat "$case_dir/status")" = "$expected" ] ||
    fail "exit status $(cat "$case_dir/status"), expected $expected"
  cmp -s "$case_dir/before" "$case_dir/after" ||
    fail "terminal mode changed: $(cat "$case_dir/before") -> $(cat "$case_dir/after")"
  keys -l END
  keys Enter
  wait_for_file leftover "the shell's read did not end"
  [ "$(cat "$case_dir/leftover")" = END ] ||
    fail "the next read got bytes the demo left: $(od -An -c "$case_dir/leftover" | tr -s ' ')"
}

no_prompt() {
  ! screen | grep -qF "Press any key" || fail "the prompt was shown"
}

# A key (tmux key names, or -H and bytes in hex) ends the wait with status 0.
key_ends_the_pause() {
  start terminal
  type_values
  wait_for_prompt
  still_waiting "before $*"
  keys "$@"
  finish 0
}

signal_ends_the_demo() {  # signal, status
  start terminal
  type_values
  wait_for_prompt
  kill -"$1" "$(cat "$case_dir/pid")"
  finish "$2"
}

run_case() {
  case_name=$1
  case $case_name in
    letter)
      key_ends_the_pause q
      screen | grep -qF "Press any key to continue . . .q" && fail "the key was echoed"
      ;;
    arrow) key_ends_the_pause Up ;;
    function-key) key_ends_the_pause F5 ;;
    escape) key_ends_the_pause Escape ;;
    utf8-letter) key_ends_the_pause -H c3 a9 ;;           # é
    utf8-four-bytes) key_ends_the_pause -H f0 9f 99 82 ;; # 🙂
    utf8-letter-in-two-writes)
      # The second byte comes in a write of its own, after the first was read.
      start terminal
      type_values
      wait_for_prompt
      keys -H c3
      keys -H a9
      finish 0
      ;;
    two-keys-in-one-write) key_ends_the_pause -l ab ;; # the first ends the wait, the second is discarded
    ctrl-s) key_ends_the_pause C-s ;;
    ctrl-c) key_ends_the_pause C-c ;;
    ctrl-backslash) key_ends_the_pause "C-\\" ;;
    sigterm) signal_ends_the_demo TERM 143 ;;
    sighup) signal_ends_the_demo HUP 129 ;;
    sigint) signal_ends_the_demo INT 130 ;;
    sigquit) signal_ends_the_demo QUIT 131 ;;
    sigusr1) signal_ends_the_demo USR1 138 ;;
    sigalrm) signal_ends_the_demo ALRM 142 ;;
    suspend-and-continue)
      # Ctrl-Z stops the demo with the terminal's mode restored; continued,
      # it waits again for one key.
      start job-control
      type_values
      wait_for_prompt
      keys C-z
      wait_for_file stopped "Ctrl-Z did not stop the demo"
      cmp -s "$case_dir/before" "$case_dir/stopped" ||
        fail "mode while stopped: $(cat "$case_dir/stopped"), expected $(cat "$case_dir/before")"
      keys go Enter
      still_waiting "after it was continued"
      keys q
      finish 0
      ;;
    ctrl-z-then-fg)
      start interactive-shell
      type_values
      wait_for_prompt
      keys C-z
      wait_for_screen "Stopped"
      keys fg Enter
      still_waiting "after fg"
      keys q
      finish 0
      ;;
    typed-ahead)
      # A key typed with the last values, before the prompt, does not count.
      start terminal
      wait_for_screen "Enter 5 integers:"
      keys "1 2 3 4 5" Enter
      wait_for_screen "Enter 3 elements:"
      keys "9 8 7" Enter q
      wait_for_prompt
      still_waiting "on a key typed before the prompt"
      keys x
      finish 0
      ;;
    stdout-to-file)
      start stdout-to-file
      keys "1 2 3 4 5" Enter "9 8 7" Enter
      finish 0
      no_prompt
      printf '%s\n' "list1 : 0 0 0 0 0 " "Enter 5 integers: " "After filling list1: 1 2 3 4 5 " \
        "list2 : 1 2 3 4 5 " "Enter 3 elements: " "First three elements of list1: 9 8 7 " \
        "list3: 0 0 0 0 0 0 0 0 " "list3: 7 0 54 0 15 0 8 0 " >"$case_dir/expected"
      cmp -s "$case_dir/expected" "$case_dir/out" || fail "the output file is not the dialogue: $(cat "$case_dir/out")"
      ;;
    stdin-from-pipe)
      start stdin-from-pipe
      finish 0
      screen | grep -qF "list3: 7 0 54 0 15 0 8 0" || fail "the dialogue did not finish"
      no_prompt
      ;;
    failed-run)
      start terminal
      wait_for_screen "Enter 5 integers:"
      keys "1 2 x" Enter
      finish 1
      screen | grep -qF 'error: value 3 of 5 for list1: expected a decimal integer, found "x"' ||
        fail "no error line"
      no_prompt
      ;;
    *)
      echo "no such case: $case_name"
      exit 2
      ;;
  esac
  tmux_ kill-session -t "$case_name"
  echo "PASS: $case_name"
}

all_cases=(letter arrow function-key escape utf8-letter utf8-four-bytes utf8-letter-in-two-writes
           two-keys-in-one-write ctrl-s ctrl-c ctrl-backslash sigterm sighup sigint sigquit sigusr1 sigalrm
           suspend-and-continue
           ctrl-z-then-fg typed-ahead stdout-to-file stdin-from-pipe failed-run)
[ $# -gt 0 ] || set -- "${all_cases[@]}"
for name in "$@"; do
  run_case "$name"
done
