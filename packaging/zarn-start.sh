#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# zarn-start: starts zarn as the desktop menu does: in the user's own folder for it,
# ${XDG_DATA_HOME:-~/.local/share}/zarn, where the program reads datfil/zarn.beg and writes its
# trace zarn.out and its pictures and samples. The first start copies the installed default
# parameter file and the presets (share/zarn-default/*.beg) there; later starts keep the user's
# files as they are and copy only what is missing (a preset a newer version ships).
set -eu
bin=$(dirname "$(readlink -f "$0")")
home=${XDG_DATA_HOME:-$HOME/.local/share}/zarn
mkdir -p "$home/datfil"
for f in "$bin/../share/zarn-default/"*.beg; do
  [ -e "$f" ] || continue
  [ -e "$home/datfil/${f##*/}" ] || cp "$f" "$home/datfil/${f##*/}"
done
cd "$home"
# The program's messages then name this folder, which the user did not choose.
export ZARN_FOLDER="$home"
exec "$bin/zarn" "$@"
