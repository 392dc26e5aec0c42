#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench_window.sh PROGRAM MENUXY XWIN PARAMS [N]: the program in a real window under Xvfb, started
# N times (5 by default); prints the median over the starts of the time from start to a visible
# menu bar, the resident memory then and at its peak after a default run, and the CPU the program
# used during that run (share of one core). A report, not a test.
set -u
usage="usage: bench_window.sh PROGRAM MENUXY XWIN PARAMS [N]"
prog=$(realpath "${1:?$usage}")
menuxy=$(realpath "${2:?$usage}")
xwin=$(realpath "${3:?$usage}")
params=$(realpath "${4:?$usage}")
n=${5:-5}
title="Schroedinger solutions for double well"

if [ "${6:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$prog" "$menuxy" "$xwin" "$params" "$n" --inside
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir datfil && cp "$params" datfil/zarn.beg

# The value of $2 (in kB) in /proc/$1/status.
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
# User and system clock ticks of process $1.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The median of the numbers on standard input.
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

steps=$(sed -n 6p datfil/zarn.beg | awk '{print $1}')
hz=$(getconf CLK_TCK)
: >start.txt >rss.txt >peak.txt >cpu.txt
for _ in $(seq "$n"); do
  t0=$(date +%s%N)
  "$prog" 2>>stderr.txt &
  pid=$!
  "$xwin" shown "$t0" "$title" 1000 10 F0F0F0 >>start.txt || exit 1
  status_kb "$pid" VmRSS >>rss.txt
  wid=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $("$menuxy" 11) click 1
  sleep 0.3
  c0=$(ticks "$pid") r0=$(date +%s%N)
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $("$menuxy" 12) click 1
  # A run of $steps frames at most 60 a second, and a margin.
  sleep "$(awk -v s="$steps" 'BEGIN {print s / 60 + 0.5}')"
  c1=$(ticks "$pid") r1=$(date +%s%N)
  awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((r1 - r0))" 'BEGIN {printf "%.0f\n", 100 * c / hz / (ns / 1e9)}' >>cpu.txt
  status_kb "$pid" VmHWM >>peak.txt
  kill -TERM "$pid"
  wait "$pid"
done
echo "bench_window: $n starts on $(nproc) cores, medians:"
echo "  start to a visible menu bar  $(median <start.txt) ms"
echo "  resident memory at the menu  $(median <rss.txt) kB"
echo "  peak after a run             $(median <peak.txt) kB"
echo "  CPU during a run of $steps steps  $(median <cpu.txt) % of one core"
