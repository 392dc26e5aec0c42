#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh xvfb xauth xdotool imagemagick
cd build
exec ctest --output-on-failure -j"$(nproc)" "$@"
