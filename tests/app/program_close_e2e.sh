#!/usr/bin/env bash
# program_close_e2e.sh PROGRAM MENUXY XWIN PARAMS: every way of asking the program to close ends
# it within a second, with status 0, nothing on stderr, and the trace of "QUIT" chosen at the same
# point: during a run of 100000 steps the close box (through the window manager), SIGTERM,
# SIGINT, the window destroyed by another program and the connection to the X server cut (as
# xkill does); while it waits for input SIGTERM and SIGINT.
set -u
usage="usage: program_close_e2e.sh PROGRAM MENUXY XWIN PARAMS"
prog=$(realpath "${1:?$usage}")
menuxy=$(realpath "${2:?$usage}")
xwin=$(realpath "${3:?$usage}")
params=$(realpath "${4:?$usage}")
title="Schroedinger solutions for double well"

fail() {
  echo "program_close_e2e: $*" >&2
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

if [ "${5:-}" != --inside ]; then
  for tool in xvfb-run xdotool xauth openbox wmctrl; do
    command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$prog" "$menuxy" "$xwin" "$params" --inside
fi

work=$(mktemp -d)
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no scratch directory"
mkdir datfil
# Tracing on, and a run far longer than the test.
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' -e '6s/^[0-9]*/100000/' "$params" >datfil/zarn.beg
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done

# Clicks the menu item with the command identifier $1.
click_item() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $("$menuxy" "$1") click 1 || fail "xdotool could not click item $1"
}

# Starts the program, chooses "Get E and PSI", and with $1 = run also "Run Time Dependence";
# then asks it to close the way $2 says, and checks that it has ended within a second with
# status 0. The trace is left in $2.out.
session() {
  rm -f zarn.out
  "$prog" 2>stderr.txt &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || fail "$2: no visible window titled '$title'"
  click_item 11
  sleep 0.3
  [ "$1" = run ] && click_item 12
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "$2: the program ended before it was asked to"
  local t0 ms
  t0=$(date +%s%N)
  case $2 in
  quit*) click_item 16 ;;
  box*) wmctrl -c "$title" ;;
  term*) kill -TERM "$pid" ;;
  int*) kill -INT "$pid" ;;
  destroyed) "$xwin" destroy "$wid" ;;
  cut) xdotool windowkill "$wid" ;;
  esac
  while kill -0 "$pid" 2>/dev/null; do
    ms=$((($(date +%s%N) - t0) / 1000000))
    [ "$ms" -lt 1000 ] || fail "$2: still running a second after it was asked to close"
    sleep 0.01
  done
  ms=$((($(date +%s%N) - t0) / 1000000))
  wait "$pid"
  local rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "$2: exit status $rc, not 0"
  [ -s stderr.txt ] && fail "$2: the program wrote to stderr: $(cat stderr.txt)"
  mv zarn.out "$2.out"
  echo "program_close_e2e: $2 ($1): ended after $ms ms, status 0"
}

# The traces of "QUIT" chosen during a run and while waiting.
session run quit-run
session idle quit-idle
grep -q '^ZARNEPS start kprlv= 7$' quit-run.out || fail "the trace of QUIT lacks the solve"
for how in box term int destroyed cut; do
  session run "$how"
  cmp -s quit-run.out "$how.out" || fail "$how: the trace differs from the one of QUIT"
done
for how in term-idle int-idle; do
  session idle "$how"
  cmp -s quit-idle.out "$how.out" || fail "$how: the trace differs from the one of QUIT"
done
echo "program_close_e2e: every close request ends the program as QUIT does"
