#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of run.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds into build/. Quiet when there is nothing to do; shows the log on failure.
# Usage: tools/setup.sh [extra packages...]
set -euo pipefail
cd "$(dirname "$0")/.."

pkgs=(g++ cmake make pkg-config libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev
      fonts-liberation2 fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev librsvg2-bin
      libatk1.0-dev libatk-bridge2.0-dev
      "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

log=build/setup.log
mkdir -p build
# Configures when there is no cache yet, or when the cache was made without the tests.
if ! { grep -qs '^ZARN_TESTS:BOOL=ON$' build/CMakeCache.txt ||
       cmake -S . -B build -DZARN_TESTS=ON >"$log" 2>&1; } ||
   ! cmake --build build -j"$(nproc)" >"$log" 2>&1; then
  cat "$log"
  echo "setup: the build failed (log above, also in $log)" >&2
  exit 1
fi
