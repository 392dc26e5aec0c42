#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_a11y_e2e.sh PROGRAM ZARNSHOT XWIN PARAMS [N]: the program in the real window under Xvfb
# as a screen reader finds it, through AT-SPI in a session bus of its own (a11y_check.py: the
# tree, Get, a slider set, the focus order and its ring, a run, QUIT, at scales 1 and 1.25; a
# refused file's message). Then, on a session bus that offers no AT-SPI, without
# any bus and with NO_AT_BRIDGE=1: nothing on stderr, no thread more than with the bridge off, and
# the start (to the first frame shown, the median of N, 5 by default) as fast as with it off.
# Prints the medians.
# shellcheck shell=bash source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 4 "PROGRAM ZARNSHOT XWIN PARAMS [N]" "$@"
prog=$(realpath "$1") zarnshot=$(realpath "$2") xwin=$(realpath "$3") params=$(realpath "$4")
n=${5:-5}
check=$(dirname "$(realpath "$0")")/a11y_check.py

if [ "${6:-}" != --inside ]; then
  need xvfb-run xdotool dbus-run-session /usr/bin/python3
  /usr/bin/python3 -c "import gi; gi.require_version('Atspi', '2.0')" 2>/dev/null ||
    fail "python3-gi and gir1.2-atspi-2.0 are missing (the set-up installs them)"
  in_xvfb "-screen 0 1280x1024x24" "$prog" "$zarnshot" "$xwin" "$params" "$n" --inside
  exit
fi

scratch
write_params '1s/^[0-9]*/0/' '$s/^[0-9]*/0/'
# NOTE: the session's own bus may be reached through the environment; every case here makes or
# leaves out its own.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE

# A client through the bus: the first case, again with the picture at a larger scale (the ring
# and the objects' places follow it), and a file whose second line is refused.
for mode in tree tree-scaled refused; do
  [ "$mode" = refused ] && sed -i '2s/^[0-9.]*/abc/' datfil/zarn.beg
  scale=1
  [ "$mode" = tree-scaled ] && scale=1.25
  GDK_SCALE=$scale dbus-run-session -- /usr/bin/python3 "$check" "$prog" "$zarnshot" \
    "${mode%-scaled}" 2>client.txt ||
    fail "$mode: $(grep -v '^dbus-daemon\|^SpiRegistry' client.txt | tail -n 20)"
done
write_params '1s/^[0-9]*/0/' '$s/^[0-9]*/0/'

# A session bus that offers no accessibility bus: the bridge finds none, and says nothing.
cat >bus.conf <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>
EOF
# shellcheck disable=SC2016
dbus-run-session --config-file=bus.conf -- sh -c '"$1" 2>stderr.txt & p=$!
  "$2" shown "$(date +%s%N)" "$3" 1000 5 F0F0F0 >/dev/null; kill -TERM $p; wait $p' \
  sh "$prog" "$xwin" "$title" 2>dbus.txt || fail "no AT-SPI on the session bus: status $?: $(cat dbus.txt stderr.txt)"
expect_quiet "no AT-SPI on the session bus"

# The start to the first frame shown (the menu bar's grey at its right end), in ms, once; the
# program's threads then and its stderr.
start() {
  launch
  ms=$("$xwin" shown "$t0" "$title" 1000 5 F0F0F0) || fail "no window to time"
  threads=$(ls "/proc/$pid/task" | wc -l)
  kill -TERM "$pid"
  reap
  expect_quiet "$1"
}

# The median of n starts the way $1 says, into med; the threads of the last one into thr.
median() {
  local all=() _
  for _ in $(seq "$n"); do
    if [ "$1" = off ]; then NO_AT_BRIDGE=1 start "$1"; else start "$1"; fi
    all+=("$ms")
  done
  med=$(printf '%s\n' "${all[@]}" | sort -n | sed -n "$(((n + 1) / 2))p")
  thr=$threads
}

median off
off=$med off_threads=$thr
median nobus
echo "program_a11y_e2e: start to the first frame: $med ms without a bus, $off ms with" \
  "NO_AT_BRIDGE=1 (medians of $n); $thr threads, $off_threads with the bridge off"
[ "$thr" -le "$off_threads" ] || fail "without a bus the program has $thr threads, not $off_threads"
[ "$med" -le $((off + off / 4 + 15)) ] ||
  fail "without a bus the start takes $med ms, $off ms with the bridge off"
echo "program_a11y_e2e: the window is read and operated through AT-SPI, and quiet without a bus"
