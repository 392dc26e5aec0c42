#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# autopkgtest_e2e.sh OUT VERSION: the package's own tests (debian/tests) as autopkgtest runs them
# on this machine (the null runner) against the package package_build_e2e built into OUT, from
# the clean source the build left: the command line, zarnshot's picture against a build's, the
# window. Each passes. autopkgtest installs the package on the machine; a zarn that was not
# installed before is removed again afterwards.
set -u
out=$1 version=$2
me=autopkgtest_e2e
fail() {
  echo "$me: $*" >&2
  exit 1
}
for tool in autopkgtest dpkg-query; do
  command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
done
deb=$out/zarn_${version}_amd64.deb tree=$out/deb/zarn-$version
[ -f "$deb" ] && [ -f "$tree/debian/tests/control" ] || fail "no package or source in $out"
[ -z "$(ls -d "$tree"/obj-* 2>/dev/null)" ] || fail "the source in $tree is not clean"
before=$(dpkg-query -W -f '${Status}' zarn 2>/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ "$before" = *" installed" ]] || dpkg --purge zarn >/dev/null 2>&1' EXIT
autopkgtest --no-built-binaries --summary-file="$work/summary" --output-dir="$work/out" \
  "$deb" "$tree" -- null >"$work/log" 2>&1
rc=$?
cat "$work/summary" 2>/dev/null
[ "$rc" -eq 0 ] || fail "autopkgtest: exit status $rc: $(tail -n 40 "$work/log")"
for t in command-line picture window; do
  grep -qE "^$t +PASS" "$work/summary" || fail "the test $t did not pass"
done
echo "$me: the package's three tests pass"
