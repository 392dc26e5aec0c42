#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/package.sh [--check] [OUT]: builds the Debian package as dpkg-buildpackage -us -uc -b does
# in a clean checkout: the files git has or would add, in OUT/deb/zarn-X.Y.Z (OUT is build/ by
# default), without anything a build made. It leaves OUT/zarn_X.Y.Z_amd64.deb, and in OUT/deb the
# .changes, the .buildinfo, the -dbgsym package and the build's log build.log; lintian checks the
# .changes. Without SOURCE_DATE_EPOCH the time of the last commit is the build's time. With
# --check it builds again in another folder (OUT/deb-again/a/longer/path), later, with another
# time zone and umask and DEB_BUILD_OPTIONS=nocheck, and fails unless the .deb files of both are
# the same to the byte.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
check=no
[ "${1:-}" = --check ] && check=yes && shift
out=$(realpath -m "${1:-$src/build}")
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=zarn_${version}_${arch}.deb
: "${SOURCE_DATE_EPOCH:=$(git -C "$src" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH

# Builds the package in the folder $1 from a fresh copy of the sources, which is left there clean
# again; the build's log in $1/build.log.
build() {
  local dir=$1 tree=$1/zarn-$version
  rm -rf "$dir"
  mkdir -p "$tree"
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
  # Every file as old as the build's time, as a checkout of the commit would be anywhere.
  find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  echo "package: building $deb in $dir"
  if ! (cd "$tree" && dpkg-buildpackage -us -uc -b) >"$dir/build.log" 2>&1; then
    tail -n 40 "$dir/build.log"
    echo "package: dpkg-buildpackage failed (log above, also in $dir/build.log)" >&2
    exit 1
  fi
  # The source as it was, for autopkgtest.
  (cd "$tree" && debian/rules clean) >>"$dir/build.log" 2>&1
}

build "$out/deb"
lintian -I --fail-on error,warning "$out/deb/zarn_${version}_${arch}.changes"
cp "$out/deb/$deb" "$out/$deb"
echo "package: $out/$deb"
if [ "$check" = yes ]; then
  again=$out/deb-again/a/longer/path
  (umask 002 && TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} nocheck" \
    build "$again")
  for f in "$out"/deb/*.deb; do
    cmp "$f" "$again/${f##*/}" || {
      echo "package: two builds of one source differ: $f and $again/${f##*/}" >&2
      exit 1
    }
  done
  echo "package: built again in $again, at another time: the same .deb files, byte for byte"
fi
