#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install.sh BUILD --install [PREFIX]: installs the program built in BUILD into PREFIX
# (~/.local by default), with its entry in the desktop's menu; the install keeps the list of what
# it put there (PREFIX/share/zarn-default/installed.txt). tools/install.sh BUILD --uninstall
# [PREFIX]: removes the files on that list, then the folders on it that are empty then. The
# user's folder for the program (parameter file, trace, pictures) is never touched.
set -euo pipefail
build=${1:?usage: tools/install.sh BUILD --install|--uninstall [PREFIX]}
prefix=$(realpath -m "${3:-$HOME/.local}")
list=$prefix/share/zarn-default/installed.txt
user=$(realpath -m "${XDG_DATA_HOME:-$HOME/.local/share}/zarn")
case "${2:-}" in
--install)
  cmake --install "$build" --prefix "$prefix" | grep -v '^-- Install configuration'
  echo "zarn is in the desktop menu; it starts in $user"
  ;;
--uninstall)
  [ -f "$list" ] || { echo "install.sh: zarn is not installed in $prefix (no $list)" >&2; exit 1; }
  # Lines "file PATH" and "folder PATH", parents before children; nothing in the user's folder.
  mapfile -t lines <"$list"
  folders=()
  for line in "${lines[@]}"; do
    kind=${line%% *} path=${line#* }
    case $path in "$user" | "$user"/*) continue ;; esac
    case $kind in
    file) rm -fv -- "$path" ;;
    folder) folders=("$path" "${folders[@]}") ;;
    esac
  done
  for d in "${folders[@]}"; do
    rmdir -- "$d" 2>/dev/null && echo "removed folder '$d'"
  done
  true
  ;;
*)
  echo "usage: tools/install.sh BUILD --install|--uninstall [PREFIX]" >&2
  exit 2
  ;;
esac
