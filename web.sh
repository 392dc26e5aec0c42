#!/usr/bin/env bash
# Installs what is missing, builds the program as a web page into build-web/ and serves it on
# 127.0.0.1. build-web/zarn.html is the whole program in one file that also opens from disk.
# Usage: ./web.sh [--build-only] (ZARN_PORT sets the first port tried, 8000 by default)
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  "" | --build-only) ;;
  *) echo "usage: ./web.sh [--build-only]" >&2; exit 2 ;;
esac
tools/setup.sh emscripten python3
tools/webpage.sh build build-web
[ "${1:-}" = --build-only ] && exit 0

# The first free port from ZARN_PORT on.
port=${ZARN_PORT:-8000}
while ! python3 -c "import socket,sys; socket.socket().bind(('127.0.0.1', int(sys.argv[1])))" \
        "$port" 2>/dev/null; do
  port=$((port + 1))
done
echo "zarn: serving the page at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >/dev/null 2>&1
