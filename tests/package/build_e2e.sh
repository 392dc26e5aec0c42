#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build_e2e.sh SOURCE OUT VERSION BUILD: the Debian package as ./run.sh --package --check builds it
# (tools/package.sh --check into OUT), for the other package tests too. Both builds succeed, lintian
# finds no error or warning in the .changes, and the two builds' .deb files are the same to the
# byte; the build's time is the last commit's. The first build ran the tests' unit part, none of
# the page's or real windows' tests, and built no benchmark; the second, with nocheck, neither
# built nor ran a test. The package is named for the version, its members are xz-compressed, its
# files no later than the build's time, its zarn and zarnshot pass hardening-check, as BUILD's
# own do, and neither they nor their debug symbols hold the folder they were built in.
set -u
src=$1 out=$2 version=$3 build=$4
me=package_build_e2e
fail() {
  echo "$me: $*" >&2
  exit 1
}
for tool in dpkg-buildpackage dh lintian hardening-check git; do
  command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
done
mkdir -p "$out"
log=$out/package.log
(unset SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS && "$src/tools/package.sh" --check "$out") \
  >"$log" 2>&1 ||
  fail "tools/package.sh --check failed: $(tail -n 40 "$log")"
grep -q 'the same .deb files, byte for byte' "$log" ||
  fail "no check of the second build: $(cat "$log")"
first=$out/deb second=$out/deb-again/a/longer/path
deb=$out/zarn_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"
cmp -s "$deb" "$first/${deb##*/}" || fail "$deb is not the first build's"

# The build's time.
epoch=$(git -C "$src" log -1 --format=%ct)
grep -q "^ SOURCE_DATE_EPOCH=\"$epoch\"$" "$first/zarn_${version}_amd64.buildinfo" ||
  fail "the build's time is not the last commit's, $epoch: $(grep SOURCE_DATE "$first"/*.buildinfo)"

# The tests: the unit part in the first build, nothing in the second, no benchmark in either.
ran=$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/p' "$first/build.log")
[ "$(wc -l <<<"$ran")" -gt 100 ] || fail "the first build ran $(wc -l <<<"$ran") tests"
grep -q '^Plot\.' <<<"$ran" || fail "the first build ran no Plot. test"
grep -E 'web_|_e2e' <<<"$ran" && fail "the first build ran the tests above"
grep -q '^100% tests passed' "$first/build.log" || fail "the first build's tests did not all pass"
grep -qE 'Test +#[0-9]+:|tests/app/' "$second/build.log" &&
  fail "the build with nocheck built or ran tests:" \
    "$(grep -m 3 -E 'Test +#|tests/app/' "$second/build.log")"
grep -qE 'bench/' "$first/build.log" "$second/build.log" && fail "a build built the benchmarks"

# The package.
[ "$(ar t "$deb" | tr '\n' ' ')" = "debian-binary control.tar.xz data.tar.xz " ] ||
  fail "the members are $(ar t "$deb" | tr '\n' ' ')"
late=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v -f - |
  awk -v e="$(date -u -d "@$epoch" '+%F %T')" '($4 " " $5) > e')
[ -z "$late" ] || fail "files later than the build's time: $late"
root=$out/root
rm -rf "$root"
for d in "$deb" "$first/zarn-dbgsym_${version}_amd64.deb"; do
  dpkg -x "$d" "$root" || fail "dpkg -x $d failed"
done
# NOTE: Debian 12's C start files carry no CET mark, so no program built there has one.
hardening-check --nocfprotection "$root/usr/bin/zarn" "$root/usr/bin/zarnshot" "$build/zarn" \
  "$build/zarnshot" >"$out/hardening.txt" || fail "hardening-check: $(cat "$out/hardening.txt")"
[ -n "$(find "$root/usr/lib/debug" -name '*.debug')" ] || fail "no debug symbols"
held=$(grep -rlF "$first/zarn-$version" "$root")
[ -z "$held" ] || fail "these files hold the build's folder $first/zarn-$version: $held"
echo "$me: $(basename "$deb"), $(stat -c %s "$deb") bytes, built twice the same; lintian:"
sed -n '/^[EWIPX]: /p' "$log"
