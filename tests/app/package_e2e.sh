#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package_e2e.sh SOURCE BUILD MENUXY VERSION OUT: the Debian package that package_build_e2e built
# from debian/ into OUT, looked at without installing it: named for the project's version; its
# control fields, with a dependency on the package of every shared library the programs link, and
# no script run at install or removal; every file in its place; the desktop entry validates and
# is named for the AppStream entry's id; the AppStream entry validates, provides every program the
# package installs, and is dated, as the manual page is, with the packaged changelog's first
# entry; man shows the page, also zarn-start's, a link to it that man -l follows. The README is
# the user's, gzipped as over 4 kB. Unpacked into a scratch root, its zarn and zarnshot run from
# there with the unpacked default parameter file: the window opens and solves, the launcher copies
# the default file into a fresh user's folder, and zarnshot draws the picture the build's zarnshot
# draws, also from an empty folder, where it reads the unpacked default file. Nothing is installed
# on the machine.
# shellcheck source=x11lib.sh
. "$(dirname "$0")/x11lib.sh"
args 5 "SOURCE BUILD MENUXY VERSION OUT" "$@"
src=$(realpath "$1") build=$(realpath "$2") menuxy=$(realpath "$3") version=$4 out=$(realpath "$5")

if [ "${6:-}" != --inside ]; then
  need xvfb-run xdotool xauth convert import dpkg-deb dpkg-parsechangelog appstreamcli \
    desktop-file-validate man objdump xmllint
  in_xvfb "-screen 0 1280x1024x24" "$src" "$build" "$menuxy" "$version" "$out" --inside
  exit
fi

scratch
deb=$out/zarn_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb (package_build_e2e builds it): $(ls "$out")"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarn ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "the package is for '$(field Architecture)'"
dpkg-deb -I "$deb" >info.txt || fail "dpkg-deb -I failed"
grep -q '^ Description: .\+' info.txt || fail "no description: $(cat info.txt)"
# No script runs at install or removal: removing the package removes its files and nothing else
# (the users' folders in their homes are none of them).
grep -qE '^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(pre|post)(inst|rm)' info.txt &&
  fail "the package runs scripts: $(cat info.txt)"
# Every library the programs need, by the package that holds it, and nothing named by hand but
# the fonts.
depends=$(field Depends)
for prog in zarn zarnshot; do
  for lib in $(objdump -p "$build/$prog" | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ { print $NF; exit }')
    [ -n "$path" ] || fail "$prog needs $lib, which ldconfig does not know"
    # NOTE: with /lib a link to /usr/lib, dpkg knows a library under one of the two names.
    owner=
    for p in "$path" "$(realpath "$path")" "/usr$path" "/usr$(realpath "$path")"; do
      owner=$(dpkg -S "$p" 2>/dev/null | head -n 1 | cut -d: -f1)
      [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package holds $path"
    sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends" | grep -qxF "$owner" ||
      fail "$prog links $lib of $owner, which the package does not depend on: $depends"
  done
done
grep -q 'fonts-liberation2' <<<"$depends" || fail "no dependency on the fonts: $depends"

# Every file in its place, the programs stripped.
dpkg-deb -c "$deb" | awk '{ print $1 " " $6 }' >contents.txt || fail "dpkg-deb -c failed"
want=(-rwx:usr/bin/zarn -rwx:usr/bin/zarnshot -rwx:usr/bin/zarn-start
  -rw-:usr/share/zarn-default/zarn.beg -rw-:usr/share/zarn-default/electron.beg
  -rw-:usr/share/zarn-default/gaas.beg -rw-:usr/share/zarn-default/ammonia.beg
  -rw-:usr/share/applications/io.github.zarn.zarn.desktop
  -rw-:usr/share/icons/hicolor/scalable/apps/zarn.svg
  -rw-:usr/share/metainfo/io.github.zarn.zarn.metainfo.xml -rw-:usr/share/man/man1/zarn.1.gz
  -rw-:usr/share/man/man1/zarnshot.1.gz -rw-:usr/share/doc/zarn/copyright
  -rw-:usr/share/doc/zarn/changelog.gz -rw-:usr/share/doc/zarn/README.gz)
for n in 16 24 32 48 64 128 256; do want+=("-rw-:usr/share/icons/hicolor/${n}x$n/apps/zarn.png"); done
want+=(lrwx:usr/share/man/man1/zarn-start.1.gz)
for w in "${want[@]}"; do
  grep -q "^${w%%:*}.* \./${w#*:}$" contents.txt || fail "no ${w#*:} (${w%%:*}) in the package"
done
outside=$(grep -v -e ' \./$' -e ' \./usr/' contents.txt)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q installed.txt contents.txt && fail "the package holds the list of a ~/.local install"

# Unpacked into a scratch root.
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
meta=$root/usr/share/metainfo/io.github.zarn.zarn.metainfo.xml
launch=$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$meta")
entry=$root/usr/share/applications/$launch
[ -f "$entry" ] ||
  fail "no desktop entry $launch, the launchable: $(ls "$root/usr/share/applications")"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec="/usr/bin/zarn-start"' "$entry" ||
  fail "the entry does not start the installed launcher: $(grep Exec "$entry")"
appstreamcli validate --pedantic --no-net "$meta" >validate.txt 2>&1 ||
  fail "the AppStream entry does not validate: $(cat validate.txt)"
grep -E '^[EWIP]: ' validate.txt && fail "appstreamcli has something to say (above)"
provides=$(xmllint --xpath '//provides/binary' "$meta" | sed 's|</binary>|\n|g; s|<binary>||g' |
  sed '/^ *$/d' | sort)
programs=$(grep ' \./usr/bin/.' contents.txt | sed 's|.*/||' | sort)
[ "$provides" = "$programs" ] ||
  fail "the AppStream entry provides $(tr '\n' ' ' <<<"$provides")," \
    "the package installs $(tr '\n' ' ' <<<"$programs")"
# The release's day, from the packaged changelog's first entry (read here by date(1)).
zcat "$root/usr/share/doc/zarn/changelog.gz" >changelog
[ "$(dpkg-parsechangelog -l changelog -S Version)" = "$version" ] ||
  fail "the changelog's first entry is not $version"
day=$(dpkg-parsechangelog -l changelog -S Date |
  { read -r _ d m y _ && date -u -d "$d $m $y" +%F; })
grep -q "<release version=\"$version\" date=\"$day\"" "$meta" ||
  fail "the AppStream entry's release is not $version of $day: $(grep '<release ' "$meta")"
for page in zarn zarnshot; do
  th=$(zcat "$root/usr/share/man/man1/$page.1.gz" | grep '^\.TH ')
  [[ "$th" = *" \"$day\" \"zarn $version\" "* ]] ||
    fail "the manual page $page is dated '$th', not $day"
done
# The user's README, gzipped as Debian wants it over 4 kB: what the program does, its keys, the
# presets and where the files are; none of the developer's build notes.
zcat "$root/usr/share/doc/zarn/README.gz" >readme.txt || fail "the README is not gzipped"
[ "$(stat -c %s readme.txt)" -gt 4096 ] || fail "the README is under 4 kB, so gzipped for nothing"
# shellcheck disable=SC2088
for w in tunnelling Alt+G Shift+N ammonia /usr/share/zarn-default "~/.local/share/zarn"; do
  grep -qF -- "$w" readme.txt || fail "the README says nothing of '$w'"
done
grep -qE 'cmake|ctest|\./test\.sh' readme.txt && fail "the README holds build notes"
# man shows the page from the package's own folder, with its version and options.
MANWIDTH=80 MANPATH=$root/usr/share/man man zarn 2>man.txt >man.txt.out ||
  fail "man zarn failed: $(cat man.txt)"
for w in NAME SYNOPSIS --preset --units --help "zarn $version" zarn-start /usr/share/zarn-default; do
  grep -qF -- "$w" man.txt.out || fail "man zarn shows no '$w'"
done
MANPATH=$root/usr/share/man man zarn-start 2>/dev/null | grep -q 'zarn-start' ||
  fail "man zarn-start shows nothing"
MANWIDTH=80 man -l "$root/usr/share/man/man1/zarn-start.1.gz" 2>man.txt | grep -q 'zarn-start starts' ||
  fail "man -l shows no zarn-start from its page: $(cat man.txt)"
MANWIDTH=80 MANPATH=$root/usr/share/man man zarnshot >man.txt.out 2>/dev/null
for w in abort-at band split "preset NAME" "units NAME" "speed F" "[, ]" PLUS MINUS; do
  grep -qF -- "$w" man.txt.out || fail "man zarnshot shows no '$w'"
done

# The unpacked programs: their version and the README they name.
[ "$("$root/usr/bin/zarn" --version | head -n 1)" = "zarn $version" ] ||
  fail "the packaged zarn's version"
"$root/usr/bin/zarn" --help | grep -qx "README: $root/usr/share/doc/zarn/README.gz" ||
  fail "zarn --help does not name the packaged README: $("$root/usr/bin/zarn" --help | tail -n 1)"

# zarnshot from the package draws what the build's draws, from the unpacked default file.
mkdir -p shot/datfil && cp "$root/usr/share/zarn-default/zarn.beg" shot/datfil/ || fail "no default file"
(cd shot && "$root/usr/bin/zarnshot" get png packaged.png && "$build/zarnshot" get png built.png) ||
  fail "zarnshot failed"
cmp -s shot/packaged.png shot/built.png || fail "the packaged zarnshot draws another picture"
mkdir empty && (cd empty && "$root/usr/bin/zarnshot" get png ../shot/empty.png 2>../stderr.txt) ||
  fail "zarnshot in an empty folder failed: $(cat stderr.txt)"
cmp -s shot/empty.png shot/built.png ||
  fail "the packaged zarnshot in an empty folder draws another picture than from the default file"
grep -qF "reading the installed $(realpath "$root/usr/share/zarn-default/zarn.beg")" stderr.txt ||
  fail "the packaged zarnshot in an empty folder does not name the file it read: $(cat stderr.txt)"

# The packaged zarn in a real window, in a folder with the unpacked default file.
mkdir -p win/datfil && cp "$root/usr/share/zarn-default/zarn.beg" win/datfil/
cd win || fail "no folder"
"$root/usr/bin/zarn" 2>stderr.txt &
pid=$!
await_window "the packaged zarn"
click_item 11
sleep 0.5
import -window root get.png || fail "no screenshot"
click_item 16
expect_status 0 "the packaged zarn's QUIT"
expect_quiet "the packaged zarn"
[ "$(pixel get.png 580 $((menuh + 80)))" = "#FFFFFF" ] ||
  fail "the packaged zarn shows no width handle after Get E and PSI"
cd ..

# The launcher, in a fresh home: the user's folder gets the default file, the window opens.
export HOME=$work/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
(cd / && exec "$root/usr/bin/zarn-start") 2>stderr.txt &
pid=$!
await_window "the packaged launcher"
for f in zarn electron gaas ammonia; do
  cmp -s "$HOME/.local/share/zarn/datfil/$f.beg" "$root/usr/share/zarn-default/$f.beg" ||
    fail "the launcher did not copy $f.beg into the user's folder"
done
click_item 16
expect_status 0 "the launcher's QUIT"
# A preset named on the launcher's command line is read from the user's folder.
(cd / && exec "$root/usr/bin/zarn-start" --preset gaas) 2>stderr.txt &
pid=$!
await_window "the packaged launcher with a preset"
click_item 16
expect_status 0 "the launcher's QUIT with a preset"
expect_quiet "the packaged launcher with the preset gaas"
echo "package_e2e: $(basename "$deb"), $(stat -c %s "$deb") bytes, depends on $depends"
