#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_scale_e2e.sh PROGRAM MENUXY PARAMS ZARNSHOT XWIN: the window at other scales. The window
# shows the very pixels that zarnshot draws headless at the window's scale: at 1, at 2 on a
# desktop that scales by 2 (Xft.dpi 192), at 1.5 with Xft.dpi 144. Drags at the device pixels of
# the program's pixels give the same trace at every scale, also after the window has been resized
# to another scale. Maximised on a 1920 x 1080 screen with a window manager, the picture fills the
# client area's height (f about 1.5) with the menu bar along the whole top. On a 16-bit display,
# where SDL converts the pixels, the window shows the picture too. On 1920 x 1080 with a window
# manager's frame and a panel, at GDK_SCALE 2 and at Xft.dpi 144, the whole window, frame
# included, lies in the work area, at the largest scale that fits it; a second window opens
# elsewhere than the first.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 5 "PROGRAM MENUXY PARAMS ZARNSHOT XWIN" "$@"
prog=$(realpath "$1") menuxy=$(realpath "$2") params=$(realpath "$3") zarnshot=$(realpath "$4")
xwin=$(realpath "$5")

if [ "${6:-}" = "" ]; then
  need xvfb-run xdotool xauth xrdb convert import compare openbox wmctrl xprop xwininfo
  all=("$prog" "$menuxy" "$params" "$zarnshot" "$xwin")
  # The server keeps the desktop's resources between clients only when it is never reset.
  in_xvfb "-noreset -screen 0 2560x1600x24" "${all[@]}" --inside || exit 1
  in_xvfb "-screen 0 1920x1080x24" "${all[@]}" --maximised || exit 1
  in_xvfb "-noreset -screen 0 1920x1080x24" "${all[@]}" --framed || exit 1
  in_xvfb "-screen 0 2200x1600x16" "${all[@]}" --inside16
  exit
fi

scratch
write_params

# The client area after "Get E and PSI" at scale $1, drawn headless into $2 (in a folder of its
# own: it traces too).
headless_get() {
  mkdir -p headless && cp -r datfil headless/
  (cd headless && "$zarnshot" scale "$1" get png "../$2") || fail "zarnshot could not draw at $1"
}

# The largest scale at which the picture fits a $1 x $2 window, as the program finds it.
fit() {
  awk -v W="$1" -v H="$2" 'BEGIN { f = W / 1007; if (H / 710 < f) f = H / 710
    if (f > 4) f = 4; if (f < 0.5) f = 0.5; printf "%.17g\n", f }'
}

# The window's layout at scale $f in a $W x $H window: the bar's height bh, the client area's
# top-left (cx, cy) and size cw x ch, in device pixels.
layout() {
  read -r bh cx cy cw ch < <(awk -v f="$f" -v W="$W" -v H="$H" '
    function E(v) { return int(v * f + 0.5) }
    BEGIN { pw = E(1007); bh = E(20); ch = E(690); cx = int((W - pw) / 2); if (cx < 0) cx = 0
      cy = bh + (H - bh - ch > 0 ? int((H - bh - ch) / 2) : 0)
      print bh, cx, cy, pw, ch }')
}

# The device pixel in the middle of the program's window pixel ($1, $2) (the bar above y = 20).
dev() {
  awk -v f="$f" -v cx="$cx" -v cy="$cy" -v x="$1" -v y="$2" -v mh="$menuh" 'BEGIN {
    if (y < mh) print int((x + 0.5) * f), int((y + 0.5) * f)
    else print cx + int((x + 0.5) * f), cy + int((y - mh + 0.5) * f) }'
}

# Moves the pointer to the program's window pixel ($1, $2).
to() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $(dev "$1" "$2")
}

# Clicks the menu item with the command identifier $1 at the device pixels of the window's scale
# (in place of x11lib's click at the program's pixels).
click_item() {
  local xy
  xy=$("$menuxy" "$1") || fail "no menu item $1"
  # shellcheck disable=SC2086
  to $xy || fail "xdotool could not point at item $1"
  xdotool click 1 || fail "xdotool could not click item $1"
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

# Starts the program and waits for its window; its size in W x H.
start() {
  launch
  await_window
  sleep 0.5
  geometry
}

# Quits with QUIT and checks the exit status and stderr; the trace goes to $1.
quit() {
  click_item 16
  expect_status 0 "$1"
  expect_quiet "$1"
  mv zarn.out "$1"
}

# The screenshot $1's client area against zarnshot's picture $2, and the bar along the top.
same_client() {
  import -window "$wid" "$1.png" || fail "no screenshot"
  convert "$1.png" -crop "${cw}x$ch+$cx+$cy" +repage "$1.client.png" ||
    fail "no client area"
  local got
  got=$(compare -metric AE "$2" "$1.client.png" null: 2>&1)
  [ "$got" = 0 ] || fail "$1: the window shows $got pixels other than zarnshot draws"
  [ "$(pixel "$1.png" $((W - 1)) 2)" = "#F0F0F0" ] ||
    fail "$1: the menu bar does not reach the window's right end"
}

# A session opened at scale $1 (the desktop's): the window's size, its picture against zarnshot's
# at that scale, a drag of the width handle; then the window resized to $2 x $3, a drag of the
# height handle, QUIT. The trace goes to $4.
session() {
  start
  f=$1
  layout
  { [ "$W" -eq "$cw" ] && [ "$H" -eq $((bh + ch)) ]; } ||
    fail "at scale $f the window opened at ${W}x$H, not ${cw}x$((bh + ch))"
  headless_get "$f" "want$f.png"
  click_item 11
  sleep 0.5
  same_client "open$f" "want$f.png"
  drag 580 80 590 80 600 80 610 80 620 80
  xdotool windowsize "$wid" "$2" "$3"
  sleep 0.5
  geometry
  f=$(fit "$W" "$H")
  layout
  import -window "$wid" "resized$1.png" || fail "no screenshot"
  [ "$(pixel "resized$1.png" $((W - 1)) 2)" = "#F0F0F0" ] ||
    fail "resized from $1 to $f the menu bar does not reach the window's right end"
  [ "$cx" -eq 0 ] || [ "$(pixel "resized$1.png" $((cx - 1)) $((cy + 5)))" = "#000000" ] ||
    fail "resized from $1 to $f the window is not black left of the client area"
  drag 740 50 740 60 740 70
  quit "$4"
}

# On 16 bits a pixel: the window resized, then Get; the handle box where the layout puts it.
if [ "$6" = --inside16 ]; then
  start
  xdotool windowsize "$wid" 2100 1300
  sleep 0.5
  geometry
  f=$(fit "$W" "$H")
  layout
  click_item 11
  sleep 0.5
  # NOTE: ImageMagick reads a window of a 16-bit display in other colours; the screen's are right
  # (no window manager: the window's top-left is the screen's).
  import -window root 16.png || fail "no screenshot"
  # shellcheck disable=SC2046
  set -- $(dev 580 $((menuh + 80)))
  got=$(pixel 16.png "$1" "$2")
  [ "$got" = "#FFFFFF" ] || fail "on 16 bits the width handle's pixel is $got, not white"
  [ "$(pixel 16.png $((cx - 1)) $((cy + 5)))" = "#000000" ] ||
    fail "on 16 bits: no black border"
  [ "$(pixel 16.png 5 2)" != "#000000" ] || fail "on 16 bits: no menu bar"
  quit 16.out
  echo "program_scale_e2e: on 16 bits a pixel the resized window shows the picture"
  exit 0
fi

# Maximised by a window manager on 1920 x 1080: the picture fills the client area's height, the
# menu bar lies along its top, the handle where the scale puts it.
if [ "$6" = --maximised ]; then
  start_wm
  start
  wmctrl -r "$title" -b add,maximized_vert,maximized_horz || fail "wmctrl could not maximise"
  sleep 1
  geometry
  f=$(fit "$W" "$H")
  layout
  [ $((100 * (bh + ch))) -ge $((95 * H)) ] ||
    fail "maximised at ${W}x$H the picture is $((bh + ch)) pixels tall, less than 95 %"
  awk -v f="$f" 'BEGIN { exit !(f > 1.4 && f < 1.6) }' || fail "maximised the scale is $f, not about 1.5"
  headless_get "$f" want.png
  click_item 11
  sleep 0.5
  same_client maximised want.png
  [ "$(pixel maximised.png 2 $((bh - 1)))" = "#CCCCCC" ] ||
    fail "maximised the menu bar's lower edge is not in row $((bh - 1)) of the client area"
  quit max.out
  echo "program_scale_e2e: maximised at ${W}x$H the picture is drawn at $f, $((bh + ch)) pixels tall"
  exit 0
fi

# The four numbers of the X property $2 of the window $1 (-root: the screen's), blank-separated.
four() {
  xprop "$@" | sed -n 's/^[^=]*= *//p' | tr -d , | cut -d ' ' -f 1-4
}

# The window $wid opened at the desktop's scale $1 within the work area (zx, zy, zw x zh), frame
# included, at the largest scale that fits, less than the desktop's; it shows the picture. The
# window's top-left on the screen in (ax, ay).
framed() {
  start
  local fl fr ft fb
  read -r fl fr ft fb < <(four -id "$wid" _NET_FRAME_EXTENTS)
  [ -n "$fb" ] || fail "at $1: the window manager put no frame around the window"
  read -r ax ay < <(xwininfo -id "$wid" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  { [ $((ax - fl)) -ge "$zx" ] && [ $((ay - ft)) -ge "$zy" ] &&
    [ $((ax + W + fr)) -le $((zx + zw)) ] && [ $((ay + H + fb)) -le $((zy + zh)) ]; } ||
    fail "at $1: the window ${W}x$H at ($ax, $ay) with its frame $fl $fr $ft $fb is not inside the work area ${zw}x$zh at ($zx, $zy)"
  # The largest scale at which the picture and the frame fit the work area.
  f=$(awk -v k="$1" -v W=$((zw - fl - fr)) -v H=$((zh - ft - fb)) 'BEGIN {
    f = W / 1007; if (H / 710 < f) f = H / 710; if (k < f) f = k; printf "%.17g\n", f }')
  layout
  { [ "$W" -eq "$cw" ] && [ "$H" -eq $((bh + ch)) ]; } ||
    fail "at $1: the window ${W}x$H is not the picture at scale $f, the largest that fits"
  awk -v f="$f" -v k="$1" 'BEGIN { exit !(f < k) }' || fail "at $1 the window opened at scale $f"
  headless_get "$f" "want-framed$1.png"
  click_item 11
  sleep 0.5
  same_client "framed$1" "want-framed$1.png"
}

# Under a window manager with a frame, on 1920 x 1080 with a panel along the bottom.
if [ "$6" = --framed ]; then
  start_wm
  "$xwin" panel 40 &
  helpers+=("$!")
  for _ in $(seq 100); do
    read -r zx zy zw zh < <(four -root _NET_WORKAREA)
    [ "$zh" = 1040 ] && break
    sleep 0.1
  done
  [ "$zh" = 1040 ] || fail "the panel left the work area at ${zw}x$zh"
  export GDK_SCALE=2
  framed 2
  first="$ax $ay"
  # A second window, while the first is open, and its place.
  "$prog" 2>stderr2.txt &
  pid2=$!
  other=
  for _ in $(seq 200); do
    other=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$wid" | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || fail "no second window"
  sleep 0.5
  second=$(xwininfo -id "$other" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  kill -TERM "$pid2"
  wait "$pid2"
  [ "$second" != "$first" ] || fail "the second window opened on the first, at $first"
  quit framed2.out
  unset GDK_SCALE
  echo "Xft.dpi: 144" | xrdb -nocpp -merge || fail "xrdb could not set the desktop's DPI"
  framed 1.5
  quit framed15.out
  echo "program_scale_e2e: framed on 1920 x 1080 with a panel, the whole window in the work area at GDK_SCALE 2 and Xft.dpi 144; a second window at ($second), not at ($first)"
  exit 0
fi

session 1 2014 1420 scale1.out
echo "Xft.dpi: 192" | xrdb -nocpp -merge || fail "xrdb could not set the desktop's DPI"
session 2 1007 710 scale2.out
echo "Xft.dpi: 144" | xrdb -nocpp -merge || fail "xrdb could not set the desktop's DPI"
session 1.5 2300 1500 scale15.out
[ "$(solves scale1.out)" -ge 3 ] ||
  fail "the trace at scale 1 shows no solves of drag steps"
cmp -s scale1.out scale2.out || fail "the drags at scale 2 give another trace than at scale 1"
cmp -s scale1.out scale15.out || fail "the drags at scale 1.5 give another trace than at scale 1"
echo "program_scale_e2e: opened at 1, 2 and 1.5 showing zarnshot's pictures, the same trace of the drags"
