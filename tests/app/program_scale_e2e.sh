#!/usr/bin/env bash
# program_scale_e2e.sh PROGRAM MENUXY PARAMS ZARNSHOT: the window enlarged. At scale 1 the window
# shows the very pixels that zarnshot draws headless. On a desktop that scales by 2 (Xft.dpi 192)
# the window opens twice as large and shows every one of those pixels as a 2 x 2 block, and a
# drag at twice the pointer coordinates gives the same trace as at scale 1; so does a drag after
# the window has been resized, where the frame is centred on black. On a 16-bit display, where
# SDL converts the pixels, the enlarged window shows the frame too.
set -u
usage="usage: program_scale_e2e.sh PROGRAM MENUXY PARAMS ZARNSHOT"
prog=$(realpath "${1:?$usage}")
menuxy=$(realpath "${2:?$usage}")
params=$(realpath "${3:?$usage}")
zarnshot=$(realpath "${4:?$usage}")
title="Schroedinger solutions for double well"
fw=1007 fh=710 menuh=20 # the frame: the menu bar over the client area

fail() {
  echo "program_scale_e2e: $*" >&2
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

if [ "${5:-}" != --inside ] && [ "${5:-}" != --inside16 ]; then
  for tool in xvfb-run xdotool xauth xrdb convert import compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
  done
  # The server keeps the desktop's resources between clients only when it is never reset.
  xvfb-run -a -s "-noreset -screen 0 2560x1600x24" "$0" "$prog" "$menuxy" "$params" \
    "$zarnshot" --inside || exit 1
  exec xvfb-run -a -s "-screen 0 2200x1600x16" "$0" "$prog" "$menuxy" "$params" "$zarnshot" \
    --inside16
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch directory"
mkdir datfil
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' "$params" >datfil/zarn.beg
# The client area after "Get E and PSI", drawn headless (in a folder of its own: it traces too).
mkdir headless && cp -r datfil headless/
(cd headless && "$zarnshot" get png ../get.png) || fail "zarnshot could not draw the picture"

# Moves the pointer to frame pixel ($1, $2) of a window showing it $k times from ($ox, $oy).
to() {
  xdotool mousemove --window "$wid" $((ox + k * $1)) $((oy + k * $2))
}

# Clicks the menu item with the command identifier $1.
click_item() {
  # shellcheck disable=SC2046
  to $("$menuxy" "$1") && xdotool click 1
}

# Drags with the button held from client pixel ($1, $2) through the points that follow.
drag() {
  to "$1" $((menuh + $2)) && xdotool mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    sleep 0.1
    to "$1" $((menuh + $2))
    shift 2
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# The colour "#RRGGBB" of window pixel ($2, $3) in the screenshot $1 (no window manager: the
# window's top-left is the screen's).
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# One session at scale $1: Get, a drag of the width handle, the window resized to $2 x $3 (the
# frame then k times from (ox, oy)), a drag of the height handle, QUIT. The trace goes to $4.
session() {
  k=$1
  local w=$2 h=$3 out=$4 dx dy got
  rm -f zarn.out
  "$prog" 2>stderr.txt &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || fail "no visible window titled '$title'"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" -eq $((k * fw)) ] && [ "$HEIGHT" -eq $((k * fh)) ] ||
    fail "at scale $k the window opened at ${WIDTH}x$HEIGHT, not $((k * fw))x$((k * fh))"
  ox=0 oy=0
  click_item 11
  sleep 0.5
  import -window root "$out.get.png" || fail "no screenshot"
  # The client area on the screen against zarnshot's picture with each pixel made k x k.
  convert "$out.get.png" -crop "$((k * fw))x$((k * (fh - menuh)))+0+$((k * menuh))" +repage \
    "$out.client.png" || fail "no client area"
  convert get.png -sample "$((k * 100))%" "$out.want.png" || fail "could not enlarge get.png"
  got=$(compare -metric AE "$out.want.png" "$out.client.png" null: 2>&1)
  [ "$got" = 0 ] || fail "at scale $k the window shows $got pixels other than zarnshot draws"
  for dx in 0 $((k - 1)); do
    for dy in 0 $((k - 1)); do
      got=$(pixel "$out.get.png" $((k * 580 + dx)) $((k * (menuh + 80) + dy)))
      [ "$got" = "#FFFFFF" ] || fail "at scale $k the width handle's pixel +$dx+$dy is $got, not white"
    done
  done
  drag 580 80 590 80 600 80 610 80 620 80
  xdotool windowsize "$wid" "$w" "$h"
  sleep 0.5
  ox=$(((w - k * fw) / 2)) oy=$(((h - k * fh) / 2))
  import -window root "$out.resized.png" || fail "no screenshot"
  [ "$(pixel "$out.resized.png" $((ox - 1)) $((oy + 5)))" = "#000000" ] ||
    fail "at scale $k the resized window is not black left of the menu bar"
  [ "$(pixel "$out.resized.png" "$ox" $((oy + 5)))" = "#F0F0F0" ] ||
    fail "at scale $k the menu bar does not start at ($ox, $oy) in the resized window"
  drag 740 50 740 60 740 70
  click_item 16
  wait "$pid"
  local rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "at scale $k the exit status is $rc, not 0"
  [ -s stderr.txt ] && fail "at scale $k the program wrote to stderr: $(cat stderr.txt)"
  mv zarn.out "$out"
}

# On 16 bits a pixel: the window resized to twice the frame and a little more, then Get.
if [ "$5" = --inside16 ]; then
  "$prog" 2>stderr.txt &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || fail "on 16 bits: no visible window titled '$title'"
  xdotool windowsize "$wid" 2100 1500
  sleep 0.5
  k=2 ox=43 oy=40
  click_item 11
  sleep 0.5
  import -window root 16.png || fail "no screenshot"
  for d in 0+0 1+0 0+1 1+1; do
    got=$(pixel 16.png $((ox + 2 * 580 + ${d%+*})) $((oy + 2 * (menuh + 80) + ${d#*+})))
    [ "$got" = "#FFFFFF" ] || fail "on 16 bits the width handle's pixel +$d is $got, not white"
  done
  [ "$(pixel 16.png $((ox - 1)) $((oy + 5)))" = "#000000" ] || fail "on 16 bits: no black border"
  [ "$(pixel 16.png "$ox" $((oy + 5)))" != "#000000" ] || fail "on 16 bits: no menu bar"
  click_item 16
  wait "$pid" || fail "on 16 bits the exit status is not 0"
  pid=
  echo "program_scale_e2e: on 16 bits a pixel the enlarged window shows the frame"
  exit 0
fi

session 1 1100 800 scale1.out
echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "xrdb could not set the desktop's DPI"
session 2 2300 1500 scale2.out
[ "$(grep -c '^ZARNEPS start kprlv= 7$' scale1.out)" -ge 3 ] ||
  fail "the trace at scale 1 shows no solves of drag steps"
cmp -s scale1.out scale2.out || fail "the drags at scale 2 give another trace than at scale 1"
echo "program_scale_e2e: opened at scale 2, the same trace of the drags as at scale 1"
