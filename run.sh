#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the repository root.
#   ./run.sh --install [PREFIX]    installs it into PREFIX (~/.local by default), with its entry
#                                  in the desktop's menu
#   ./run.sh --uninstall [PREFIX]  removes what it installed there (the user's folder of
#                                  parameter files and pictures stays)
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
case "${1:-}" in
--install | --uninstall) exec tools/install.sh build "$@" ;;
*) exec build/zarn "$@" ;;
esac
