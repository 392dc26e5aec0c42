#!/bin/sh
# zarn-start: starts zarn as the desktop menu does: in the user's own folder for it,
# ${XDG_DATA_HOME:-~/.local/share}/zarn, where the program reads datfil/zarn.beg and writes its
# trace zarn.out and its pictures and samples. The first start copies the installed default
# parameter file (share/zarn-default) there; later starts keep the user's file as it is.
set -eu
bin=$(dirname "$(readlink -f "$0")")
home=${XDG_DATA_HOME:-$HOME/.local/share}/zarn
mkdir -p "$home/datfil"
[ -e "$home/datfil/zarn.beg" ] || cp "$bin/../share/zarn-default/zarn.beg" "$home/datfil/zarn.beg"
cd "$home"
# The program's messages then name this folder, which the user did not choose.
export ZARN_FOLDER="$home"
exec "$bin/zarn" "$@"
