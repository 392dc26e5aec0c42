#!/usr/bin/env bash
# tools/install.sh BUILD --install [PREFIX]: installs the program built in BUILD into PREFIX
# (~/.local by default), with its entry in the desktop's menu, and keeps the list of what it put
# there. tools/install.sh BUILD --uninstall [PREFIX]: removes what is on that list. The user's
# folder for the program (parameter file, trace, pictures) is never touched.
set -euo pipefail
build=${1:?usage: tools/install.sh BUILD --install|--uninstall [PREFIX]}
prefix=$(realpath -m "${3:-$HOME/.local}")
list=$prefix/share/zarn/installed.txt
case "${2:-}" in
--install)
  cmake --install "$build" --prefix "$prefix" | grep -v '^-- Install configuration'
  cp "$build/install_manifest.txt" "$list"
  echo "zarn is in the desktop menu; it starts in ${XDG_DATA_HOME:-$HOME/.local/share}/zarn"
  ;;
--uninstall)
  [ -f "$list" ] || { echo "install.sh: zarn is not installed in $prefix (no $list)" >&2; exit 1; }
  # One path a line, the last one without a line end.
  while IFS= read -r f || [ -n "$f" ]; do
    rm -fv "$f"
  done <"$list"
  rm -f "$list"
  # The parameter file's two folders are the install's own.
  rmdir "$prefix/share/zarn/datfil" "$prefix/share/zarn" 2>/dev/null || true
  ;;
*)
  echo "usage: tools/install.sh BUILD --install|--uninstall [PREFIX]" >&2
  exit 2
  ;;
esac
