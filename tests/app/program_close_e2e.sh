#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_close_e2e.sh PROGRAM MENUXY XWIN PARAMS: every way of asking the program to close ends
# it within a second, with status 0, nothing on stderr, and the trace of "QUIT" chosen at the same
# point: during a run of 100000 steps the close box (through the window manager), SIGTERM,
# SIGINT, the window destroyed by another program and the connection to the X server cut (as
# xkill does); while it waits for input SIGTERM and SIGINT.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 4 "PROGRAM MENUXY XWIN PARAMS" "$@"
prog=$(realpath "$1") menuxy=$(realpath "$2") xwin=$(realpath "$3") params=$(realpath "$4")

if [ "${5:-}" != --inside ]; then
  need xvfb-run xdotool xauth openbox wmctrl
  in_xvfb "-screen 0 1280x1024x24" "$prog" "$menuxy" "$xwin" "$params" --inside
  exit
fi

scratch
start_wm
# Tracing on, and a run far longer than the test.
write_params '6s/^[0-9]*/100000/'

# Starts the program, chooses "Get E and PSI", and with $1 = run also "Run Time Dependence";
# then asks it to close the way $2 says, and checks that it has ended within a second with
# status 0. The trace is left in $2.out.
session() {
  launch
  await_window "$2"
  click_item 11
  sleep 0.3
  [ "$1" = run ] && click_item 12
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "$2: the program ended before it was asked to"
  local asked
  asked=$(date +%s%N)
  ask_close "$2"
  await_end "$2" 1000 "$asked"
  local ms=$((($(date +%s%N) - asked) / 1000000))
  expect_status 0 "$2"
  expect_quiet "$2"
  mv zarn.out "$2.out"
  echo "program_close_e2e: $2 ($1): ended after $ms ms, status 0"
}

# The traces of "QUIT" chosen during a run and while waiting.
session run quit-run
session idle quit-idle
[ "$(solves quit-run.out)" -ge 1 ] || fail "the trace of QUIT lacks the solve"
for how in box term int destroyed cut; do
  session run "$how"
  cmp -s quit-run.out "$how.out" || fail "$how: the trace differs from the one of QUIT"
done
for how in term-idle int-idle; do
  session idle "$how"
  cmp -s quit-idle.out "$how.out" || fail "$how: the trace differs from the one of QUIT"
done
echo "program_close_e2e: every close request ends the program as QUIT does"
