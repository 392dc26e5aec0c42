# SPDX-License-Identifier: GPL-3.0-or-later
# x11lib.sh, sourced by the tests of the program in a real window under Xvfb: their arguments,
# failing, the X server and the window manager, the scratch folder, the parameter file, the
# program's start, its window, clicks, pixels of screenshots and the program's end. The script's
# variables prog, params, xwin and menuxy are the paths of its arguments; pid and wid are the
# program's process and window.
# shellcheck shell=bash disable=SC2034,SC2154
set -u
me=$(basename "$0" .sh)
title="Schroedinger solutions for double well"
menuh=20    # the menu bar's height over the client area, in the program's pixels
helpers=()  # processes in the background that end with the script

# Prints the message $* under the script's name, ends the program (and lets a stopped X server
# go on) and exits with status 1.
fail() {
  echo "$me: $*" >&2
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  [ -n "${xpid:-}" ] && kill -CONT "$xpid" 2>/dev/null
  exit 1
}

# Exits with the usage "$me.sh $2" unless there are at least $1 arguments after the first two.
args() {
  [ $# -ge $(($1 + 2)) ] && return
  echo "usage: $me.sh $2" >&2
  exit 2
}

# Fails unless every tool named exists.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
  done
}

# Runs this script again under a server of its own, with the Xvfb options $1 and the arguments
# that follow; returns its status.
in_xvfb() {
  xvfb-run -a -s "$1" "$0" "${@:2}"
}

# Makes a scratch folder and goes into it; on exit the helpers end and the folder goes.
scratch() {
  work=$(mktemp -d)
  trap '[ ${#helpers[@]} -eq 0 ] || kill "${helpers[@]}" 2>/dev/null; rm -rf "$work"' EXIT
  cd "$work" || fail "no scratch directory"
}

# Starts openbox and waits at most 10 s for it to manage the screen.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  helpers+=("$!")
  local _
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && return
    sleep 0.1
  done
  fail "no window manager"
}

# Writes datfil/zarn.beg from the parameter file with tracing on (the level on its first and
# last line) and the sed commands given.
write_params() {
  # shellcheck disable=SC2016
  local cmds=(-e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/') c
  for c in "$@"; do cmds+=(-e "$c"); done
  mkdir -p datfil
  sed "${cmds[@]}" "$params" >datfil/zarn.beg
}

# Starts the program with its stderr in stderr.txt and no trace left from before; the time of the
# start (ns) in t0.
launch() {
  rm -f zarn.out
  t0=$(date +%s%N)
  "$prog" 2>stderr.txt &
  pid=$!
}

# Waits at most $2 s (20 by default) for the program's visible window and puts it in wid; fails
# naming the case $1 (if any) when there is none.
# NOTE: xdotool ends at an X error, as when a window it is looking at (the last program's, or a
# frame of the window manager) is destroyed meanwhile; the search then starts again.
await_window() {
  local end=$((SECONDS + ${2:-20}))
  wid=
  while [ -z "$wid" ] && [ "$SECONDS" -lt "$end" ]; do
    wid=$(timeout $((end - SECONDS)) xdotool search --sync --onlyvisible --name "^$title\$" \
      2>/dev/null | head -n 1)
    [ -n "$wid" ] || sleep 0.05
  done
  [ -n "$wid" ] || fail "${1:+$1: }no visible window titled '$title'"
}

# The window's place (wx, wy) and size (W x H) now.
geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  wx=$X wy=$Y W=$WIDTH H=$HEIGHT
}

# Clicks the menu item with the command identifier $1.
click_item() {
  local xy
  xy=$("$menuxy" "$1") || fail "no menu item $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $xy click 1 ||
    fail "xdotool could not click item $1 of window $wid ($(kill -0 "$pid" 2>&1 ||
      echo the program has ended: "$(cat stderr.txt)"))"
}

# The colour "#RRGGBB" of the picture $1 at pixel ($2, $3).
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# The number of solves in the trace $1 (zarn.out by default).
solves() {
  grep -c '^ZARNEPS start kprlv= 7$' "${1:-zarn.out}"
}

# Asks the program to close the way $1 begins: quit (the menu item), box (the close box, through
# the window manager), alt-q (the menu key), term or int (the signal), destroyed (its window
# destroyed by another program) or cut (its connection to the X server cut, as xkill does).
ask_close() {
  case $1 in
  quit*) click_item 16 ;;
  box*) wmctrl -c "$title" ;;
  # NOTE: through XTEST to the focused window: keys sent to a window that goes away meanwhile
  # would stay held in the server, and the next program would take them at its start.
  alt-q*) xdotool key alt+q ;;
  term*) kill -TERM "$pid" ;;
  int*) kill -INT "$pid" ;;
  destroyed*) "$xwin" destroy "$wid" ;;
  cut*) xdotool windowkill "$wid" ;;
  *) fail "no way to close called $1" ;;
  esac
}

# Fails naming the case $1 unless the program has ended within $2 ms after the time $3 (ns; now
# by default).
await_end() {
  local since=${3:-$(date +%s%N)}
  while kill -0 "$pid" 2>/dev/null; do
    [ $((($(date +%s%N) - since) / 1000000)) -lt "$2" ] ||
      fail "$1: still running $2 ms after it was asked to close"
    sleep 0.01
  done
}

# Waits for the program's end; its exit status in rc.
reap() {
  wait "$pid"
  rc=$?
  pid=
}

# Waits for the program's end and fails naming the case $2 (if any) unless its status is $1.
expect_status() {
  reap
  [ "$rc" -eq "$1" ] || fail "${2:+$2: }exit status $rc, not $1$([ -s stderr.txt ] &&
    printf '; its stderr: %s' "$(head -c 2000 stderr.txt)")"
}

# Fails naming the case $1 (if any) when the program wrote to stderr.
expect_quiet() {
  [ ! -s stderr.txt ] || fail "${1:+$1: }the program wrote to stderr: $(cat stderr.txt)"
}
