#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program in the repository root.
#   ./run.sh --install [PREFIX]    installs it into PREFIX (~/.local by default), with its entry
#                                  in the desktop's menu
#   ./run.sh --uninstall [PREFIX]  removes what it installed there (the user's folder of
#                                  parameter files and pictures stays)
#   ./run.sh --package [--check]   builds the Debian package build/zarn_X.Y.Z_amd64.deb from
#                                  debian/ in a clean copy of the sources (tools/package.sh);
#                                  --check builds it twice and compares the two
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
--package)
  tools/setup.sh dpkg-dev debhelper lintian
  # What debian/control's Build-Depends name and the machine lacks.
  unmet=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
    sed 's/([^)]*)//g; s/|[^ ]*//g; s/<[^>]*>//g')
  # shellcheck disable=SC2086
  [ -z "$unmet" ] || tools/setup.sh $unmet
  exec tools/package.sh "${@:2}"
  ;;
--install | --uninstall) tools/setup.sh && exec tools/install.sh build "$@" ;;
*) tools/setup.sh && exec build/zarn "$@" ;;
esac
