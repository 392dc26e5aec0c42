#!/usr/bin/env bash
# program_load_e2e.sh PROGRAM MENUXY PARAMS [N]: on a machine loaded with as many busy processes
# as it has cores, N closes (5 by default) of each kind in the real window under Xvfb with a
# window manager: the close box while the program waits, "QUIT" clicked while it waits, Alt+Q after
# a run, SIGTERM during a run. Every one ends with status 0, nothing on stderr and a whole trace.
# Prints the count of each kind's statuses.
set -u
usage="usage: program_load_e2e.sh PROGRAM MENUXY PARAMS [N]"
prog=$(realpath "${1:?$usage}")
menuxy=$(realpath "${2:?$usage}")
params=$(realpath "${3:?$usage}")
n=${4:-5}
title="Schroedinger solutions for double well"

fail() {
  echo "program_load_e2e: $*" >&2
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

if [ "${5:-}" != --inside ]; then
  for tool in xvfb-run xdotool xauth openbox wmctrl; do
    command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$prog" "$menuxy" "$params" "$n" --inside
fi

work=$(mktemp -d)
openbox --sm-disable >/dev/null 2>&1 &
busy=("$!")
for _ in $(seq "$(nproc)"); do
  yes >/dev/null &
  busy+=("$!")
done
trap 'kill "${busy[@]}" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no scratch directory"
mkdir datfil
# Tracing on, and runs of 60 steps: about a second.
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' -e '6s/^[0-9]*/60/' "$params" >datfil/zarn.beg
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done

# Clicks the menu item with the command identifier $1.
click_item() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $("$menuxy" "$1") click 1 ||
    fail "xdotool could not click item $1 of window $wid ($(kill -0 "$pid" 2>&1 || echo the program has ended: "$(cat stderr.txt)"))"
}

# Starts the program, chooses "Get E and PSI" and asks it to close the way $1 says; echoes its exit
# status, and fails when it wrote to stderr or left a trace other than the first one's.
session() {
  rm -f zarn.out
  "$prog" 2>stderr.txt &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || fail "$1: no visible window titled '$title'"
  click_item 11
  sleep 0.3
  case $1 in
  box) wmctrl -c "$title" ;;
  quit) click_item 16 ;;
  alt-q)
    click_item 12
    sleep 1.5
    # Through XTEST to the focused window: keys sent to a window that goes away meanwhile
    # would stay held in the server, and the next program would take them at its start.
    xdotool key alt+q
    ;;
  term)
    click_item 12
    sleep 0.3
    kill -TERM "$pid"
    ;;
  esac
  local t
  for t in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: still running 10 s after it was asked to close"
  wait "$pid"
  local rc=$?
  pid=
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
