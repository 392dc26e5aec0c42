#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh xvfb xauth xdotool imagemagick openbox wmctrl x11-xserver-utils desktop-file-utils
cd build
# A build without tests fails here instead of passing with nothing run.
exec ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
