#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# options_e2e.sh ZARN ZARNSHOT VERSION PARAMS: the command line. --help (-h) and --version (-V,
# the version and the licence) answer on stdout and exit 0 without a display (a start that went
# on to the window would say there is none and exit 1); a wrong option, an argument, a missing or
# unknown name says so in one line on stderr that points to --help, and exits 2; a known preset or
# unit system, given as --units=NAME or --units NAME, goes on to the window; a preset whose file
# is not there exits 1 with the reader's line. The version is the project's, also at the head of
# the trace. Then a copy installed into a scratch prefix, and moved, run from an empty folder: it
# reads its own default files and says so, while a folder with a parameter file of its own is
# read as always.
set -u
zarn=$1 shot=$2 version=$3 params=$4
me=options_e2e
fail() {
  echo "$me: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch folder"

# What --version says after the version: the licence.
lic='License GPL-3\.0-or-later: GNU GPL version 3 or later .*NO WARRANTY, to the extent permitted by law\.$'
# Each row: program, arguments, exit status, what stdout holds (grep -E, empty: nothing at all),
# what stderr holds (the same).
rows=(
  "zarn|--help|0|^Usage: zarn .*--preset=NAME.*--units=NAME.*Alt\+G.*datfil/zarn\.beg.*README: |"
  "zarn|--version|0|^zarn $version $lic|"
  "zarn|--units gaas --version|0|^zarn $version $lic|"
  "zarn|-h|0|^Usage: zarn .*-h, --help.*-V, --version|"
  "zarn|-hV|0|^Usage: zarn |"
  "zarn|-V|0|^zarn $version $lic|"
  "zarn|--units=gaas -V|0|^zarn $version $lic|"
  "zarn|nosuch --help|2||^zarn: unexpected argument nosuch; try zarn --help$"
  "zarn|--bogus|2||^zarn: unknown option --bogus; try zarn --help$"
  "zarn|--bogus=1|2||^zarn: unknown option --bogus=1; try zarn --help$"
  "zarn|--help=1|2||^zarn: no value may follow --help; try zarn --help$"
  "zarn|--version=|2||^zarn: no value may follow --version; try zarn --help$"
  "zarn|--Help|2||^zarn: unknown option --Help; try zarn --help$"
  "zarn|-x|2||^zarn: unknown option -x; try zarn --help$"
  "zarn|-xh|2||^zarn: unknown option -x; try zarn --help$"
  "zarn|-|2||^zarn: unexpected argument -; try zarn --help$"
  "zarn|-- --help|2||^zarn: unexpected argument --help; try zarn --help$"
  "zarn|datfil/zarn.beg|2||^zarn: unexpected argument datfil/zarn.beg; try zarn --help$"
  "zarn|--preset|2||^zarn: a name must follow --preset; try zarn --help$"
  "zarn|--units|2||^zarn: a name must follow --units; try zarn --help$"
  "zarn|--units=|2||^zarn: a name must follow --units; try zarn --help$"
  "zarn|--preset nosuch|2||^zarn: no preset is named nosuch; try zarn --help$"
  "zarn|--preset=nosuch|2||^zarn: no preset is named nosuch; try zarn --help$"
  "zarn|--units nosuch|2||^zarn: no unit system is named nosuch; try zarn --help$"
  "zarn|--units=gaas=1|2||^zarn: no unit system is named gaas=1; try zarn --help$"
  "zarn|--units ammonia --units nosuch|2||^zarn: no unit system is named nosuch; try zarn --help$"
  "zarn|--units electron --units model|1||display"
  "zarn|--units=gaas|1||display"
  "zarn|--units=gaas --|1||display"
  "zarn|--preset gaas|1||^zarn: cannot open [^ ]*datfil/gaas\\.beg: No such file or directory$"
  "zarn||1||display"
  "zarnshot|--help|0|^Usage: zarnshot ACTION.*get, run, stop.*\\[, \\].*PLUS .*MINUS .*png FILE.*band.*split.*preset NAME.*units NAME.*speed F.*--version|"
  "zarnshot|-h|0|^Usage: zarnshot ACTION|"
  "zarnshot|--version|0|^zarnshot $version $lic|"
  "zarnshot|-V|0|^zarnshot $version $lic|"
  "zarnshot|--bogus|2||^zarnshot: unknown action: --bogus"
)
for row in "${rows[@]}"; do
  IFS='|' read -r prog argv status out err <<<"$row"
  [ "$prog" = zarn ] && bin=$zarn || bin=$shot
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin" $argv >out.txt 2>err.txt
  rc=$?
  what="$prog $argv"
  [ "$rc" -eq "$status" ] || fail "$what: exit status $rc, not $status ($(cat err.txt))"
  for s in out err; do
    want=${!s}
    got=$(tr '\n' ' ' <"$s.txt" | sed 's/ *$//')
    if [ -z "$want" ]; then
      [ -z "$got" ] || fail "$what: std$s should be empty: $got"
    else
      grep -qE -- "$want" <<<"$got" || fail "$what: std$s does not match '$want': $got"
    fi
  done
done

# The trace keeps its own first line: no version in it, so traces of any version compare.
mkdir datfil
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' "$params" >datfil/zarn.beg || fail "no parameter file"
"$shot" get >/dev/null 2>&1 || fail "zarnshot get failed"
[ "$(head -n 1 zarn.out)" = " ZARNBEG STARTING" ] ||
  fail "the trace begins with '$(head -n 1 zarn.out)'"

# A copy installed into a scratch prefix as the install lays it out: the programs in bin, the
# default files in share/zarn-default. The build's zarnshot, in a folder with those files in
# datfil, shows what the copy must show.
inst=$work/inst
mkdir -p "$inst/bin" "$inst/share/zarn-default" empty ref own/datfil notdir ||
  fail "no folders"
cp "$zarn" "$shot" "$inst/bin/" && cp "$(dirname "$params")"/*.beg "$inst/share/zarn-default/" &&
  cp -r "$(dirname "$params")" ref/datfil || fail "no copy"
(cd ref && "$shot" band get band preset gaas band >../want.txt) || fail "the build's zarnshot failed"
empty=$(cd empty && pwd -P)

# Runs $2.. in the folder $1 without a display, stdout in out.txt, stderr in err.txt.
runin() {
  (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY "${@:2}") >out.txt 2>err.txt
}
# The line that says datfil/$1 (after the folder $3, if given) is not there and the one in the
# defaults' folder $2 is read.
told() {
  echo "zarn: ${3:-}datfil/$1 does not exist; reading the installed $2/$1"
}

# From an empty folder, and again after the prefix is moved: the default well and the preset
# gaas as the build draws them from its datfil, each file named once on stderr and the default
# file by the readout; zarn finds the preset, then only the display is missing, and --help names
# the defaults' folder.
for round in 1 2; do
  if [ "$round" = 2 ]; then
    mv "$inst" "$work/moved" || fail "no move"
    inst=$work/moved
  fi
  own=$(cd "$inst/share/zarn-default" && pwd -P)
  runin empty "$inst/bin/zarnshot" band get band preset gaas band ||
    fail "zarnshot in an empty folder: $(cat err.txt)"
  [ "$(head -n 1 out.txt)" = "$own/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well" ] &&
    cmp -s <(sed 1d out.txt) <(sed 1d want.txt) ||
    fail "zarnshot from an empty folder shows another well: $(cat out.txt)"
  [ "$(cat err.txt)" = "$(told zarn.beg "$own"; told gaas.beg "$own")" ] ||
    fail "zarnshot from an empty folder does not name the files read: $(cat err.txt)"
  runin empty "$inst/bin/zarn" --preset gaas
  rc=$?
  [ "$rc" -eq 1 ] && [ "$(head -n 1 err.txt)" = "$(told gaas.beg "$own" "$empty/")" ] &&
    sed -n 2p err.txt | grep -q 'no display' && [ "$(wc -l <err.txt)" -eq 2 ] ||
    fail "zarn --preset gaas from an empty folder: exit status $rc, $(cat err.txt)"
  runin empty "$inst/bin/zarn" --help || fail "zarn --help of the copy"
  grep -qF "installed defaults, $own." <<<"$(tr '\n' ' ' <out.txt)" ||
    fail "zarn --help does not name the installed defaults $own: $(cat out.txt)"
  [ -z "$(ls -A empty)" ] || fail "the copy wrote into the empty folder: $(ls -A empty)"
done

# A folder with a parameter file of its own is read as always, quietly; one whose datfil/zarn.beg
# cannot be opened for another reason than its absence (datfil is a file) is told so, and nothing
# is read in its place.
sed '2s/^[^ ]*/8.0/' "$params" >own/datfil/zarn.beg || fail "no own file"
(cd own && "$shot" band get band >../want.txt) || fail "the build's zarnshot in its own folder failed"
runin own "$inst/bin/zarnshot" band get band ||
  fail "the copy's zarnshot in a folder of its own: $(cat err.txt)"
[ ! -s err.txt ] && cmp -s out.txt want.txt && grep -q '^datfil/zarn.beg is read' out.txt &&
  grep -q '^U = 8.000 ' out.txt ||
  fail "the copy in a folder with its own file: $(cat out.txt) $(cat err.txt)"
touch notdir/datfil
runin notdir "$inst/bin/zarnshot" band
[ "$(cat err.txt)" = "zarn: cannot open datfil/zarn.beg: Not a directory" ] ||
  fail "a file datfil in place of the folder: $(cat err.txt)"
echo "$me: ${#rows[@]} command lines answered as they should; the trace begins as always; an"\
  "installed copy, moved too, reads its defaults from an empty folder and a folder's own file"
