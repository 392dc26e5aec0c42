#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_e2e.sh PROGRAM MENUXY: the real window end to end. With no display PROGRAM must say so
# in one line that names xvfb-run and exit with status 1. Under Xvfb its window is found by its
# title, its "QUIT" menu item (where MENUXY says it lies) is clicked with xdotool, and PROGRAM must
# exit with status 0. With ZARN_E2E_SHOT=FILE set, "Get E and PSI" is clicked first and a
# screenshot of the screen is written to FILE.
set -u
prog=${1:?usage: window_e2e.sh PROGRAM MENUXY}
menuxy=${2:?usage: window_e2e.sh PROGRAM MENUXY}
title="Schroedinger solutions for double well"

fail() {
  echo "window_e2e: $*" >&2
  exit 1
}

# Clicks the menu item with the command identifier $1 in the window $wid.
click_item() {
  local xy
  xy=$("$menuxy" "$1") || fail "no menu item $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $xy click 1 || fail "xdotool could not click item $1"
}

if [ "${3:-}" = --inside ]; then
  "$prog" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$wid" ] || { kill "$pid" 2>/dev/null; fail "no visible window titled '$title'"; }
  if [ -n "${ZARN_E2E_SHOT:-}" ]; then
    click_item 11
    sleep 1
    import -window root "$ZARN_E2E_SHOT" || fail "no screenshot"
  fi
  click_item 16
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "still running 10 s after QUIT was clicked"
  fi
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "exit status $rc after QUIT, not 0"
  echo "window_e2e: QUIT clicked, exit status 0"
  exit 0
fi

for tool in xvfb-run xdotool xauth; do
  command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs xvfb and xdotool)"
done
[ -x "$prog" ] || fail "no program $prog"

# No display at all.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$prog" 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 1 ] || fail "with no display the exit status is $rc, not 1"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "with no display it said more than one line: $err"
case "$err" in
*"no display"*xvfb-run*) echo "window_e2e: no display: status 1, '$err'" ;;
*) fail "with no display it said: $err" ;;
esac

# The real window in a virtual X server.
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$prog" "$menuxy" --inside
