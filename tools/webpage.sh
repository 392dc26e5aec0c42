#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page with emscripten from the sources and the baked glyphs of a native build.
# Quiet when it works; shows the log on failure.
# Usage: tools/webpage.sh NATIVE_BUILD OUT_DIR
set -euo pipefail
native=$(realpath "${1:?usage: tools/webpage.sh NATIVE_BUILD OUT_DIR}")
out=${2:?usage: tools/webpage.sh NATIVE_BUILD OUT_DIR}
cd "$(dirname "$0")/.."
# NOTE: Debian's emscripten finds its JavaScript modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$out"
log="$out/page.log"
if ! { [ -f "$out/CMakeCache.txt" ] ||
       emcmake cmake -S . -B "$out" -DZARN_NATIVE_BUILD="$native" >"$log" 2>&1; } ||
   ! cmake --build "$out" -j"$(nproc)" >"$log" 2>&1; then
  cat "$log"
  echo "webpage: the page's build failed (log above, also in $log)" >&2
  exit 1
fi
