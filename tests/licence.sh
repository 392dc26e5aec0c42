#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the tree names its licence in an SPDX line among its first two lines, and
# the licence's text is there. Usage: tests/licence.sh SOURCE_DIR
set -euo pipefail
cd "$1"
[ -s LICENSE ] && grep -q "GNU GENERAL PUBLIC LICENSE" LICENSE || { echo "no LICENSE" >&2; exit 1; }
# The code, the scripts, the build files and the packaging; not the data (parameter files,
# pictures, JSON, which have no comments), nor what is built or fetched: a build folder (a
# developer's build*, the Debian build's obj-*), the Debian build's staging, the browser tests'
# packages.
missing=$(find . \( -name 'build*' -o -name 'obj-*' -o -path './debian/zarn*' -o -path ./debian/tmp \
  -o -path ./debian/.debhelper -o -name node_modules -o -name .git \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.js' -o -name '*.mjs' -o -name '*.py' \
  -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt -o -name '*.html' -o -name '*.svg' \
  -o -name '*.1.in' -o -name '*.desktop.in' -o -name '*.xml.in' -o -name '*.js.in' \
  -o -path ./debian/rules -o -path ./.ci/run -o -path './debian/tests/*' \) -print |
  grep -v '^./debian/tests/control$' | sort |
  while read -r f; do head -n 2 "$f" | grep -q 'SPDX-License-Identifier: ' || echo "$f"; done)
if [ -n "$missing" ]; then
  echo "these files name no licence in an SPDX line at their top:" >&2
  echo "$missing" >&2
  exit 1
fi
