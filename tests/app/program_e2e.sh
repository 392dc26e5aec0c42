#!/usr/bin/env bash
# program_e2e.sh PROGRAM MENUXY PARAMS XWIN: the whole program in a real window under Xvfb,
# driven with xdotool as a user would: "Get E and PSI", a drag of the width handle, a run of the
# animation, a run paced by the display, and SIGTERM. Checks the trace file and screenshots;
# reports the time from start to a visible menu bar, the resident memory and the CPU used during
# a run.
set -u
usage="usage: program_e2e.sh PROGRAM MENUXY PARAMS XWIN"
prog=$(realpath "${1:?$usage}")
menuxy=$(realpath "${2:?$usage}")
params=$(realpath "${3:?$usage}")
xwin=$(realpath "${4:?$usage}")
title="Schroedinger solutions for double well"
menuh=20 # the menu bar over the client area

fail() {
  echo "program_e2e: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

# Clicks the menu item with the command identifier $1.
click_item() {
  local xy
  xy=$("$menuxy" "$1") || fail "no menu item $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $xy click 1 || fail "xdotool could not click item $1"
}

# The colour "#RRGGBB" of the screenshot $1 at client pixel ($2, $3).
pixel() {
  convert "$1" -crop "1x1+$((wx + $2))+$((wy + menuh + $3))" -depth 8 txt:- |
    tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# Fails unless the client pixel ($2, $3) of the screenshot $1 has the colour $4.
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) is $got, not $4"
}

if [ "${5:-}" != --inside ]; then
  for tool in xvfb-run xdotool xauth convert import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs them)"
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$prog" "$menuxy" "$params" "$xwin" --inside
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch directory"
mkdir datfil
# Tracing on: the first and the last line of the parameter file set the trace level.
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' "$params" >datfil/zarn.beg

t0=$(date +%s%N)
"$prog" 2>stderr.txt &
pid=$!
shown=$("$xwin" shown "$t0" "$title" 1000 10 F0F0F0) || fail "no menu bar shown"
echo "program_e2e: menu bar visible $shown ms after start, $(awk '$1 == "VmRSS:" {print $2}' \
  "/proc/$pid/status") kB resident"
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$wid" ] || fail "no visible window titled '$title'"
eval "$(xdotool getwindowgeometry --shell "$wid" | sed 's/^/w/')"
wx=$wX
wy=$wY

click_item 11
sleep 0.5
import -window root get.png || fail "no screenshot"
expect_pixel get.png 580 80 "#FFFFFF" "the width handle after Get E and PSI"
expect_pixel get.png 740 50 "#FFFFFF" "the height handle after Get E and PSI"
expect_pixel get.png 100 110 "#808080" "the potential axis under the left wall"

# Drag the width handle from x = 580 to x = 620, button held.
xdotool mousemove --window "$wid" 580 $((menuh + 80)) mousedown 1
for x in 590 600 610 620; do
  xdotool mousemove --window "$wid" "$x" $((menuh + 80))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
import -window root drag.png || fail "no screenshot"
expect_pixel drag.png 620 80 "#FFFFFF" "the width handle follows the drag"
expect_pixel drag.png 580 80 "#000000" "the width handle left its old place"
grep -qxF 'ZARNMN before call zarneps: uu,ww,ss= 10.000000 1.000000 0.200000' zarn.out ||
  fail "the trace lacks the line before the solve"
solves=$(grep -c '^ZARNEPS start kprlv= 7$' zarn.out)
[ "$solves" -ge 2 ] || fail "the trace shows $solves solves, not the Get and the drag steps"

# A complete run: the density and the chart are drawn.
ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
click_item 12
sleep 5
ticks=$(($(awk '{print $14 + $15}' "/proc/$pid/stat") - ticks0))
echo "program_e2e: CPU during a run: $((100 * ticks / $(getconf CLK_TCK) / 5)) % of one core"
import -window root run.png || fail "no screenshot"
inked=$(convert run.png -crop "178x170+$((wx + 817))+$((wy + menuh + 421))" -format '%[fx:maxima]' info:)
[ "$inked" != 0 ] || fail "no tunnelling chart after a run"

# A timed run from the rewound animation: the display paces it, so after nstp / 75 seconds its
# curve in the tunnelling chart has not yet reached the chart's right end; at the end it has.
# Then SIGTERM ends the program at once with status 0.
steps=$(sed -n 6p datfil/zarn.beg | awk '{print $1}')
# White pixels of the chart's curve in its last columns, in screenshot $1.
chart_end() {
  convert "$1" -crop "10x144+$((wx + 987))+$((wy + menuh + 436))" -fill black +opaque white \
    -format '%[fx:maxima]' info:
}
click_item 15
sleep 0.3
click_item 12
sleep "$(awk -v n="$steps" 'BEGIN { print n / 75 * 0.9 }')"
import -window root early.png || fail "no screenshot"
[ "$(chart_end early.png)" = 0 ] || fail "the run was faster than the display could show it"
sleep "$(awk -v n="$steps" 'BEGIN { print n / 60 * 0.6 + 1 }')"
import -window root late.png || fail "no screenshot"
[ "$(chart_end late.png)" != 0 ] || fail "the run did not reach its last step"
kill -TERM "$pid"
wait "$pid"
rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit status $rc, not 0"
[ -s stderr.txt ] && fail "the program wrote to stderr: $(cat stderr.txt)"
echo "program_e2e: Get, drag, run and quit all work"
