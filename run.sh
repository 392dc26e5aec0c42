#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the repository root.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec build/zarn "$@"
