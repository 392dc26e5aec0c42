#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# program_input_e2e.sh PROGRAM MENUXY PARAMS: what the user does during a run, in the real window
# under Xvfb, driven with xdotool:
# - the press that ends a run drags nothing: with the height handle selected, a press held
#   150 ms, moved 2 px and released ends the run and leaves the well as it was (three tries);
# - Alt+S, Alt+G, Alt+E and Alt+Q act during a run of 100000 steps within a second;
# - ] and Shift+[ step the well width, each with a solve of the new width;
# - ? and F1 show the list of keys over the picture, and the key or the press that closes it does
#   nothing else: the picture is the one before, pixel for pixel, and nothing is solved;
# - Shift+N during a run of 100000 steps reads the preset before the file's well within a second,
#   and N then reads the file's well again, as it has been edited meanwhile;
# - with ndel 10, 100 and 1000 a press ends a run within a second (the milliseconds from the
#   press to the end are printed), and SIGTERM during a run with ndel 1000 ends the program
#   within a second with status 0;
# - a second SIGTERM or SIGINT ends the program at once when the first cannot be handled (the X
#   server stopped, so that the program waits on it).
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 3 "PROGRAM MENUXY PARAMS" "$@"
prog=$(realpath "$1") menuxy=$(realpath "$2") params=$(realpath "$3")

if [ "${4:-}" != --inside ]; then
  need xvfb-run xdotool xauth import convert compare
  in_xvfb "-screen 0 1280x1024x24" "$prog" "$menuxy" "$params" --inside
  exit
fi

scratch

# Milliseconds of the clock.
now() {
  echo $(($(date +%s%N) / 1000000))
}

# Starts the program with tracing on and line 6 of the parameter file set to $1, and chooses
# "Get E and PSI".
start() {
  write_params "6s/.*/$1/"
  launch
  await_window
  click_item 11
  sleep 0.3
}

# Waits at most a second for the trace to show more than $1 solves; fails naming $2 otherwise.
await_solve() {
  local _
  for _ in $(seq 100); do
    [ "$(solves)" -gt "$1" ] && return
    sleep 0.01
  done
  fail "$2: no solve within a second"
}

# Fails naming the case $2 unless the program ends within a second with status $1.
end_with() {
  await_end "$2" 1000
  expect_status "$1" "$2"
}

# Ends the program by QUIT, with status 0 and nothing on stderr.
quit() {
  click_item 16
  end_with 0 "QUIT"
  expect_quiet
}

# The press that ends a run drags nothing, whatever comes before and after it.
for try in 1 2 3; do
  start "100000 5 2 180 10"
  xdotool mousemove --window "$wid" 740 $((menuh + 50)) click 1 # selects the height handle
  click_item 12
  sleep 0.5
  xdotool mousemove --window "$wid" 740 $((menuh + 50)) mousedown 1 sleep 0.15 \
    mousemove --window "$wid" 740 $((menuh + 52)) mouseup 1
  sleep 0.5
  [ "$(solves)" -eq 1 ] || fail "try $try: the press that ended the run dragged the height handle"
  quit
done
echo "program_input_e2e: the press that ends a run drags nothing (3 tries)"

# The menu's keys during a run: each acts within a second (the run would last half an hour). An
# arrow waits for the end of the run, so its solve shows that Alt+S has ended it.
for key in alt+s alt+g alt+e alt+q; do
  start "100000 5 2 180 10"
  click_item 12
  sleep 0.3
  n=$(solves)
  xdotool key "$key"
  case $key in
  alt+s)
    xdotool key Right
    await_solve "$n" "Alt+S and then Right"
    ;;
  alt+g | alt+e) await_solve "$n" "${key^}" ;;
  alt+q) end_with 0 "Alt+Q" ;;
  esac
  [ -n "$pid" ] && quit
done
echo "program_input_e2e: Alt+S, Alt+G, Alt+E and Alt+Q act during a run"

# The well width's keys: ] one pixel wider, Shift+[ ten narrower, each a solve of that width.
start "240 5 2 180 10"
for step in "bracketright 1.006667" "shift+bracketleft 0.940000"; do
  read -r key ww <<<"$step"
  n=$(solves)
  xdotool key "$key"
  await_solve "$n" "$key"
  sleep 0.1
  grep '^RNEPS uu,ww,ss,etr=' zarn.out | tail -1 | grep -q "^RNEPS uu,ww,ss,etr= 10.000000 $ww " ||
    fail "$key: the last solve is not of w = $ww: $(grep '^RNEPS uu,ww,ss' zarn.out | tail -1)"
done
quit
echo "program_input_e2e: ] and Shift+[ step the well width"

# The client area on the screen now, as the PNG file $1.
client_shot() {
  import -window root full.png || fail "no screenshot"
  convert full.png -crop "1007x690+$wx+$((wy + menuh))" +repage "$1"
}

# The list of keys: each way of opening it draws it over the picture, and each way of closing it
# puts the picture back exactly, with no solve.
start "240 5 2 180 10"
geometry
client_shot get.png
n=$(solves)
for step in "question x" "F1 Left" "shift+slash press" "F1 shift+n"; do
  read -r open close <<<"$step"
  xdotool key "$open"
  sleep 0.3
  client_shot list.png
  d=$(compare -metric AE get.png list.png null: 2>&1)
  [ "$d" -gt 100000 ] || fail "$open: the list of keys is not drawn ($d pixels differ)"
  if [ "$close" = press ]; then
    xdotool mousemove --window "$wid" 580 $((menuh + 80)) mousedown 1 mousemove --window "$wid" \
      600 $((menuh + 80)) mouseup 1
  else
    xdotool key "$close"
  fi
  sleep 0.3
  client_shot back.png
  d=$(compare -metric AE get.png back.png null: 2>&1)
  [ "$d" = 0 ] || fail "$open then $close: $d pixels differ from the picture before the list"
  [ "$(solves)" -eq "$n" ] || fail "$open then $close: the key that closed the list solved"
done
quit
echo "program_input_e2e: ? and F1 show the list of keys, and any key puts the picture back"

# The lesson's keys during a run and the file's well: the presets' files, traced, beside the
# parameter file; each solve of a preset's file starts the trace anew.
for p in electron gaas ammonia; do
  sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' "$(dirname "$params")/$p.beg" >datfil/$p.beg
done
# Waits at most a second for the trace to show a solve of the shape $1; fails naming $2 otherwise.
await_shape() {
  local _
  for _ in $(seq 100); do
    grep -q "^ZARNMN before call zarneps: uu,ww,ss= $1\$" zarn.out 2>/dev/null && return
    sleep 0.01
  done
  fail "$2: no solve of $1 within a second"
}
start "100000 5 2 180 10"
click_item 12
sleep 0.3
xdotool key shift+n
await_shape "17.511800 1.128148 0.435926" "Shift+N during a run"
sed -i '2s/^10.0 1.0/12.0 0.9/' datfil/zarn.beg
xdotool key n
await_shape "12.000000 0.900000 0.200000" "N after ammonia, the file edited"
quit
echo "program_input_e2e: Shift+N acts during a run, and N reads the file's well again"

# A press during a run ends it at once, whatever the delay between its frames: the press is
# followed by Right, whose solve comes when the run has ended.
for ndel in 10 100 1000; do
  start "100000 5 2 180 $ndel"
  click_item 12
  times=()
  for _ in 1 2 3; do
    sleep 0.7
    n=$(solves)
    pressed=$(now)
    xdotool mousemove --window "$wid" 100 $((menuh + 300)) mousedown 1 key Right
    await_solve "$n" "ndel $ndel: a press"
    times+=($(($(now) - pressed)))
    xdotool mouseup 1
    click_item 12
  done
  echo "program_input_e2e: ndel $ndel: from a press to the end of the run ${times[*]} ms"
  if [ "$ndel" = 1000 ]; then
    sleep 0.5
    kill -TERM "$pid"
    end_with 0 "SIGTERM during a delay of 5 s"
  else
    quit
  fi
done

# A second signal while the first cannot be handled: the X server stopped, the program waits on
# it at its next present.
xpid=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")
[ -n "$xpid" ] || fail "no process id of the X server"
for sig in TERM INT; do
  start "100000 5 2 180 10"
  click_item 12
  sleep 0.3
  kill -STOP "$xpid"
  sleep 0.3
  kill -"$sig" "$pid"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "SIG$sig: the first one ended the program with the X server stopped"
  kill -"$sig" "$pid"
  end_with $((128 + $(kill -l "$sig"))) "a second SIG$sig"
  kill -CONT "$xpid"
done
xpid=
echo "program_input_e2e: a second SIGTERM or SIGINT ends the program at once"
