#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_load_e2e.sh PROGRAM MENUXY PARAMS [N]: on a machine loaded with as many busy processes
# as it has cores, N closes (5 by default) of each kind in the real window under Xvfb with a
# window manager: the close box while the program waits, "QUIT" clicked while it waits, Alt+Q after
# a run, SIGTERM during a run. Every one ends with status 0, nothing on stderr and a whole trace.
# Prints the count of each kind's statuses.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 3 "PROGRAM MENUXY PARAMS [N]" "$@"
prog=$(realpath "$1") menuxy=$(realpath "$2") params=$(realpath "$3")
n=${4:-5}

if [ "${5:-}" != --inside ]; then
  need xvfb-run xdotool xauth openbox wmctrl
  in_xvfb "-screen 0 1280x1024x24" "$prog" "$menuxy" "$params" "$n" --inside
  exit
fi

scratch
start_wm
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  helpers+=("$!")
done
# Tracing on, and runs of 60 steps: about a second.
write_params '6s/^[0-9]*/60/'

# Starts the program, chooses "Get E and PSI" and asks it to close the way $1 says; echoes its exit
# status, and fails when it wrote to stderr or left a trace other than the first one's.
session() {
  launch
  await_window "$1" 30
  click_item 11
  sleep 0.3
  case $1 in
  alt-q)
    click_item 12
    sleep 1.5
    ;;
  term)
    click_item 12
    sleep 0.3
    ;;
  esac
  ask_close "$1"
  await_end "$1" 10000
  reap
  [ -s stderr.txt ] && echo "program_load_e2e: $1: on stderr: $(head -c 400 stderr.txt)" >&2
  [ -f first.out ] || cp zarn.out first.out
  cmp -s zarn.out first.out || fail "$1: the trace is not whole: $(tail -c 200 zarn.out)"
  [ -s stderr.txt ] && rc="$rc with stderr"
  echo "$rc"
}

bad=0
for how in ${KINDS:-box quit alt-q term}; do
  declare -A seen=()
  for _ in $(seq "$n"); do
    rc=$(session "$how") || exit 1
    seen[$rc]=$((${seen[$rc]:-0} + 1))
    [ "$rc" = 0 ] || bad=1
  done
  line=""
  for rc in "${!seen[@]}"; do line+=" status $rc: ${seen[$rc]}"; done
  echo "program_load_e2e: $how, $n closes under load:$line"
  unset seen
done
grep -q '^ZARNMN after call zarneps$' first.out || fail "the trace lacks the end of the solve"
[ "$bad" = 0 ] || fail "a close ended otherwise than with status 0 and nothing on stderr"
echo "program_load_e2e: every close under load ends with status 0 and a whole trace"
