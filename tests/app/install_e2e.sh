#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_e2e.sh SOURCE BUILD MENUXY: an install into a scratch prefix, as a user's would be. The
# desktop entry validates and names the icon installed; its command, started in a fresh home
# folder under Xvfb, copies the default parameter file and the presets into the user's folder
# for the program and opens the window, which solves the default well, and with --preset gaas
# the preset; a later start keeps the user's own file,
# even a broken one, and still opens the window. The installed zarn typed in an empty folder reads
# the install's default files and names them on stderr: the default well, and with --preset gaas
# the preset. zarn-start's manual page is zarn's. Uninstalling leaves nothing of the install.
# Then into the default prefix ~/.local, whose share/zarn is the user's folder: installing again
# and uninstalling keep the user's edited file, pictures and trace, and leave nothing else of the
# install, not even its empty folders, while a folder that was there before stays; in a home with
# no ~/.local, started from the menu entry, the uninstall keeps the user's folder and another
# program's file in a folder the install made; and the same for cmake --install with a prefix.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 3 "SOURCE BUILD MENUXY" "$@"
src=$(realpath "$1") build=$(realpath "$2") menuxy=$(realpath "$3")

if [ "${4:-}" != --inside ]; then
  need xvfb-run xdotool xauth desktop-file-validate convert import man
  in_xvfb "-screen 0 1280x1024x24" "$src" "$build" "$menuxy" --inside
  exit
fi

scratch
prefix=$work/prefix
export HOME=$work/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
"$src/tools/install.sh" "$build" --install "$prefix" >"$work/install.txt" 2>&1 ||
  fail "the install failed: $(cat "$work/install.txt")"

entry=$prefix/share/applications/io.github.zarn.zarn.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon '$icon' installed"
# The command of the entry: one quoted path.
cmd=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
[ -x "$cmd" ] || fail "the entry's command '$cmd' is not an installed program"

# Starts the program $2 in the folder $1, waits for the window, chooses the item $3 if given,
# screenshots to $4, and QUIT; the exit status must be 0. Further arguments go to the program.
start_in() {
  (cd "$1" && exec "$2" "${@:5}") 2>stderr.txt &
  pid=$!
  await_window "the entry's command"
  if [ -n "$3" ]; then
    click_item "$3"
    sleep 0.5
  fi
  import -window root "$4" || fail "no screenshot"
  click_item 16
  expect_status 0 "QUIT"
}

# Starts the entry's command from / as a desktop menu would, as start_in does with $1 and after.
start() {
  start_in / "$cmd" "$@"
}

home=$HOME/.local/share/zarn
start 11 first.png
for f in zarn electron gaas ammonia; do
  cmp -s "$home/datfil/$f.beg" "$src/datfil/$f.beg" ||
    fail "the first start did not copy $f.beg into $home"
done
# The window lies at the screen's top-left.
[ "$(pixel first.png 580 $((menuh + 80)))" = "#FFFFFF" ] ||
  fail "the window started from the entry shows no width handle after Get E and PSI"
expect_quiet
# The entry's command with a preset reads it from the user's folder: its barrier of 0.15 puts
# the width handle's box at another place than the default file's 0.2.
start "" preset.png --preset gaas
expect_quiet "the entry's command with --preset gaas"
[ "$(pixel preset.png 572 $((menuh + 80)))" = "#FFFFFF" ] &&
  [ "$(pixel preset.png 580 $((menuh + 80)))" != "#FFFFFF" ] ||
  fail "the window started with --preset gaas shows no width handle at the preset's barrier"

# A broken file of the user's: kept as it is, and the window still opens.
printf '0\n10.0 1.0\n' >"$home/datfil/zarn.beg"
cp "$home/datfil/zarn.beg" "$work/broken.beg"
start "" broken.png
cmp -s "$home/datfil/zarn.beg" "$work/broken.beg" || fail "a later start replaced the user's file"
grep -q 'zarn.beg:2' stderr.txt || fail "the broken line went unreported: $(cat stderr.txt)"

# The installed zarn typed in an empty folder: the default well, and the preset gaas, from the
# install's own files, each named once.
mkdir empty
empty=$(cd empty && pwd -P) own=$(cd "$prefix/share/zarn-default" && pwd -P)
told() {
  for f in "$@"; do
    echo "zarn: $empty/datfil/$f does not exist; reading the installed $own/$f"
  done
}
start_in "$empty" "$prefix/bin/zarn" 11 typed.png
[ "$(pixel typed.png 580 $((menuh + 80)))" = "#FFFFFF" ] ||
  fail "the installed zarn in an empty folder shows no width handle after Get E and PSI"
[ "$(cat stderr.txt)" = "$(told zarn.beg)" ] ||
  fail "the installed zarn in an empty folder does not name the file read: $(cat stderr.txt)"
start_in "$empty" "$prefix/bin/zarn" "" typed-gaas.png --preset gaas
[ "$(pixel typed-gaas.png 572 $((menuh + 80)))" = "#FFFFFF" ] &&
  [ "$(pixel typed-gaas.png 580 $((menuh + 80)))" != "#FFFFFF" ] ||
  fail "the installed zarn --preset gaas in an empty folder shows no handle at the preset's barrier"
[ "$(cat stderr.txt)" = "$(told gaas.beg zarn.beg)" ] ||
  fail "the installed zarn --preset gaas does not name the files read: $(cat stderr.txt)"
[ -z "$(ls -A empty)" ] || fail "the installed zarn wrote into the empty folder: $(ls -A empty)"
# man follows zarn-start's page to zarn's.
page=$prefix/share/man/man1/zarn-start.1.gz
[ "$(readlink "$page")" = zarn.1.gz ] || fail "zarn-start's page is no link to zarn's"
MANWIDTH=80 man -l "$page" 2>man.txt | grep -q 'zarn-start starts' ||
  fail "man -l $page shows no zarn-start: $(cat man.txt)"

"$src/tools/install.sh" "$build" --uninstall "$prefix" >/dev/null || fail "the uninstall failed"
[ -e "$prefix" ] && fail "the uninstall left $(find "$prefix")"
[ -f "$home/datfil/zarn.beg" ] || fail "the uninstall removed the user's parameter file"
echo "install_e2e: installed, the entry validates and starts the window, uninstalled"

# The default prefix, in a fresh home with a folder of another program's menu entries.
export HOME=$work/home2
local=$HOME/.local
home=$local/share/zarn
mkdir -p "$local/share/applications"
echo "[Desktop Entry]" >"$local/share/applications/other.desktop"
"$src/tools/install.sh" "$build" --install >/dev/null 2>&1 || fail "the install into ~/.local failed"
[ -e "$home" ] && fail "the install put something into the user's folder: $(find "$home")"
# The user's folder as the launcher makes it, then edited, with a picture and a trace.
mkdir -p "$home/datfil"
sed '2s/^10.0/12.0/' "$src/datfil/zarn.beg" >"$home/datfil/zarn.beg"
printf 'picture' >"$home/zarn-001.png"
printf 'trace\n' >"$home/zarn.out"
keep=$(cd "$home" && find . -type f -exec md5sum {} + | sort)
"$src/tools/install.sh" "$build" --install >/dev/null 2>&1 || fail "the second install failed"
"$src/tools/install.sh" "$build" --uninstall >"$work/uninstall.txt" 2>&1 ||
  fail "the uninstall from ~/.local failed: $(cat "$work/uninstall.txt")"
[ "$(cd "$home" && find . -type f -exec md5sum {} + | sort)" = "$keep" ] ||
  fail "the install or the uninstall changed the user's files: $(cat "$work/uninstall.txt")"
left=$(cd "$local" && find . -mindepth 1 | sort | tr '\n' ' ')
want=$(cd "$local" && { echo ./share; echo ./share/applications; echo ./share/applications/other.desktop;
  find ./share/zarn; } | sort | tr '\n' ' ')
[ "$left" = "$want" ] || fail "the uninstall left more than the user's folder and the other entry: $left"

# A home with no ~/.local at all: the install makes every folder, the menu entry's command makes
# the user's folder, another program puts its file into ~/.local/bin; the uninstall leaves both.
export HOME=$work/home3
local=$HOME/.local
mkdir -p "$HOME"
"$src/tools/install.sh" "$build" --install >/dev/null 2>&1 || fail "the install into a bare home failed"
entry=$local/share/applications/io.github.zarn.zarn.desktop
cmd=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
[ "$cmd" = "$local/bin/zarn-start" ] || fail "the entry in a bare home starts '$cmd'"
start 11 bare.png
[ -f "$local/share/zarn/datfil/zarn.beg" ] || fail "the menu entry made no user's folder"
printf '#!/bin/sh\n' >"$local/bin/other-program"
keep=$(cd "$local/share/zarn" && find . -type f -exec md5sum {} + | sort)
"$src/tools/install.sh" "$build" --uninstall >"$work/uninstall.txt" 2>&1 ||
  fail "the uninstall from a bare home failed: $(cat "$work/uninstall.txt")"
[ -f "$local/bin/other-program" ] || fail "the uninstall removed another program's file in ~/.local/bin"
[ "$(cd "$local/share/zarn" 2>/dev/null && find . -type f -exec md5sum {} + | sort)" = "$keep" ] ||
  fail "the uninstall changed the user's folder $local/share/zarn"
left=$(cd "$local" && find . -mindepth 1 -not -path './share/zarn/*' | sort | tr '\n' ' ')
[ "$left" = "./bin ./bin/other-program ./share ./share/zarn " ] ||
  fail "the uninstall from a bare home left $left"

# cmake --install with a prefix, uninstalled by the script.
prefix=$work/prefix3
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
[ -f "$prefix/share/zarn-default/zarn.beg" ] || fail "cmake --install put no default parameter file"
"$src/tools/install.sh" "$build" --uninstall "$prefix" >/dev/null || fail "the uninstall failed"
[ -e "$prefix" ] && fail "the uninstall of cmake --install left $(find "$prefix")"
echo "install_e2e: installing again and uninstalling keep the user's files and leave nothing else"
