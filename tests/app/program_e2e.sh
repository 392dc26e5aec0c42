#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_e2e.sh PROGRAM MENUXY PARAMS XWIN: the whole program in a real window under Xvfb,
# driven with xdotool as a user would: "Get E and PSI", a drag of the width handle, a run of the
# animation, a run paced by the display, and SIGTERM. Checks the trace file and screenshots;
# reports the time from start to a visible menu bar, the resident memory and the CPU used during
# a run.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 4 "PROGRAM MENUXY PARAMS XWIN" "$@"
prog=$(realpath "$1") menuxy=$(realpath "$2") params=$(realpath "$3") xwin=$(realpath "$4")

# Fails naming $5 unless the client pixel ($2, $3) of the screenshot $1 has the colour $4.
expect_pixel() {
  local got
  got=$(pixel "$1" $((wx + $2)) $((wy + menuh + $3)))
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) is $got, not $4"
}

if [ "${5:-}" != --inside ]; then
  need xvfb-run xdotool xauth convert import
  in_xvfb "-screen 0 1280x1024x24" "$prog" "$menuxy" "$params" "$xwin" --inside
  exit
fi

scratch
write_params
launch
shown=$("$xwin" shown "$t0" "$title" 1000 10 F0F0F0) || fail "no menu bar shown"
echo "program_e2e: menu bar visible $shown ms after start, $(awk '$1 == "VmRSS:" {print $2}' \
  "/proc/$pid/status") kB resident"
await_window
geometry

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
n=$(solves)
[ "$n" -ge 2 ] || fail "the trace shows $n solves, not the Get and the drag steps"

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
expect_status 0
expect_quiet
echo "program_e2e: Get, drag, run and quit all work"
