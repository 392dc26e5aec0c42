#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page for the browser tests and installs their pinned driver (npm ci).
# Usage: tests/web/setup.sh NATIVE_BUILD OUT_DIR
set -euo pipefail
here=$(dirname "$0")
"$here/../../tools/webpage.sh" "$@"
log=$(realpath "$2")/npm.log
cd "$here"
if ! npm ci --no-audit --no-fund >"$log" 2>&1; then
  cat "$log"
  echo "setup: npm ci failed (log above, also in $log)" >&2
  exit 1
fi
