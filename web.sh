#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program as a web page into build-web/ and serves it on
# 127.0.0.1, gzip-compressed. build-web/zarn.html is the whole program in one file that also
# opens from disk.
# Usage: ./web.sh [--build-only] (ZARN_PORT sets the first port tried, 8000 by default)
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  "" | --build-only) ;;
  *) echo "usage: ./web.sh [--build-only]" >&2; exit 2 ;;
esac
tools/setup.sh emscripten python3 python3-fonttools
echo "zarn: building the page, about a minute the first time"
tools/webpage.sh build build-web
if [ "${1:-}" = --build-only ]; then
  echo "zarn: the page is in build-web/ (index.html for a server, zarn.html opens from disk)"
  exit 0
fi
exec python3 tools/webserve.py build-web "${ZARN_PORT:-8000}"
