#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the repository root.
#   ./run.sh --install [PREFIX]    installs it into PREFIX (~/.local by default), with its entry
#                                  in the desktop's menu
#   ./run.sh --uninstall [PREFIX]  removes what it installed there (the user's folder of
#                                  parameter files and pictures stays)
#   ./run.sh --package             builds the Debian package build/zarn_X.Y.Z_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
--package)
  # dpkg-shlibdeps (dpkg-dev) finds the package's dependencies from the libraries it links.
  tools/setup.sh dpkg-dev file
  cd build && exec cpack -G DEB
  ;;
--install | --uninstall) tools/setup.sh && exec tools/install.sh build "$@" ;;
*) tools/setup.sh && exec build/zarn "$@" ;;
esac
