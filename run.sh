#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the repository root.
#   ./run.sh --install [PREFIX]    installs it into PREFIX (~/.local by default), with its entry
#                                  in the desktop's menu
#   ./run.sh --uninstall           removes what the last install put there
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
case "${1:-}" in
--install)
  prefix=$(realpath -m "${2:-$HOME/.local}")
  cmake --install build --prefix "$prefix" | grep -v '^-- Install configuration'
  echo "zarn is in the desktop menu; it starts in ${XDG_DATA_HOME:-$HOME/.local/share}/zarn"
  ;;
--uninstall)
  manifest=build/install_manifest.txt
  [ -f "$manifest" ] || { echo "run.sh: nothing installed from this build ($manifest)" >&2; exit 1; }
  # One path a line, the last one without a line end.
  while IFS= read -r f || [ -n "$f" ]; do
    rm -fv "$f"
  done <"$manifest"
  # The parameter file's two folders are the install's own.
  beg=$(grep '/share/zarn/datfil/zarn.beg$' "$manifest" || true)
  [ -z "$beg" ] || rmdir "$(dirname "$beg")" "$(dirname "$(dirname "$beg")")" 2>/dev/null || true
  rm -f "$manifest"
  ;;
*)
  exec build/zarn "$@"
  ;;
esac
