#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh xvfb xauth xdotool imagemagick openbox wmctrl x11-xserver-utils desktop-file-utils \
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 \
  emscripten python3-fonttools chromium firefox-esr dpkg-dev file appstream lintian man-db \
  debhelper devscripts autopkgtest libxml2-utils
# The browser tests' driver comes from npm (tests/web/package.json).
command -v npm >/dev/null || tools/setup.sh nodejs npm
cd build
# A build without tests fails here instead of passing with nothing run.
exec ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
