#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# appstream_check.sh SOURCE METAINFO: the AppStream entry the build wrote (METAINFO, with the
# manual pages beside it) validates with nothing to
# say, even pedantically; its id is in lower case, its launchable is the desktop entry of that
# name; it lists every entry of debian/changelog as a release, in order, each dated with the day
# the entry's closing line gives; both manual pages carry the first entry's date and version. The
# same for a changelog of several entries (packaging/releases.cmake run on it), dated in January
# and December, on single-digit days and across a year. The dates are read from the changelogs
# here with date(1).
set -u
src=$1 meta=$2 pages=$(dirname "$2")
me=appstream_check
fail() {
  echo "$me: $*" >&2
  exit 1
}
for tool in appstreamcli dpkg-parsechangelog date xmllint; do
  command -v "$tool" >/dev/null || fail "$tool is missing (the set-up installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The entries of the changelog $1, one "VERSION YYYY-MM-DD" line each, newest first: the day as the
# closing line writes it (its time and zone left out).
entries() {
  dpkg-parsechangelog -l "$1" --all --format rfc822 >"$work/entries" || fail "$1 does not parse"
  sed -n 's/^Version: //p' "$work/entries" >"$work/versions"
  sed -n 's/^Date: //p' "$work/entries" | while read -r _ d m y _; do
    date -u -d "$d $m $y" +%F
  done >"$work/dates"
  paste -d ' ' "$work/versions" "$work/dates"
}
# The releases of the AppStream XML on stdin, one "VERSION DATE" line each, in order.
releases() {
  xmllint --xpath '//release' - 2>/dev/null | grep -o '<release [^>]*>' |
    sed -E 's/.*version="([^"]*)".*date="([^"]*)".*/\1 \2/'
}

[ -f "$meta" ] || fail "the build wrote no AppStream entry $meta"
appstreamcli validate --pedantic --no-net --explain "$meta" >"$work/validate.txt" 2>&1 ||
  fail "the AppStream entry does not validate: $(cat "$work/validate.txt")"
grep -E '^[EWIP]: ' "$work/validate.txt" && fail "appstreamcli has something to say (above)"
id=$(xmllint --xpath 'string(/component/id)' "$meta")
[ "$id" = "$(tr '[:upper:]' '[:lower:]' <<<"$id")" ] || fail "the id $id is not in lower case"
[ "$(basename "$meta")" = "$id.metainfo.xml" ] || fail "the entry's file is not named for $id"
launch=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$meta")
[ "$launch" = "$id.desktop" ] || fail "the launchable is $launch, not $id.desktop"
[ "$(xmllint --xpath 'string(/component/project_license)' "$meta")" = GPL-3.0-or-later ] ||
  fail "the entry's project_license is not GPL-3.0-or-later"

want=$(entries "$src/debian/changelog")
[ "$(releases <"$meta")" = "$want" ] ||
  fail "the releases are $(releases <"$meta" | tr '\n' ';')," \
    "the changelog's $(tr '\n' ';' <<<"$want")"
read -r version day <<<"$want"
count=$(wc -l <<<"$want")
for page in zarn zarnshot; do
  th=$(grep '^\.TH ' "$pages/$page.1")
  [[ "$th" = *" \"$day\" \"zarn $version\" "* ]] ||
    fail "$page.1 is dated '$th', not $day for zarn $version"
done

# Several entries.
cat >"$work/changelog" <<'LOG'
zarn (2.0.0) unstable; urgency=medium

  * Keys [ and ] & the <Shift> key; two
    lines.

 -- A B <a@b.example>  Fri, 1 Jan 2027 00:30:00 +0100

zarn (1.1.0) unstable; urgency=low

  * One.
  * Two.

 -- A B <a@b.example>  Wed, 31 Dec 2025 23:59:59 -0800

zarn (1.0.1) unstable; urgency=low

  * Three.

 -- A B <a@b.example>  Sun, 09 Feb 2025 12:00:00 +0000
LOG
cmake -DCHANGELOG="$work/changelog" -DOUT="$work/out" -P "$src/packaging/releases.cmake" ||
  fail "releases.cmake failed on several entries"
want=$(entries "$work/changelog")
[ "$(head -n 1 "$work/out")" = "$(head -n 1 <<<"$want")" ] ||
  fail "the first entry is $(head -n 1 "$work/out"), not $(head -n 1 <<<"$want")"
{ echo '<component><releases>'; sed 1d "$work/out"; echo '</releases></component>'; } >"$work/x.xml"
xmllint --noout "$work/x.xml" || fail "the releases are no XML: $(cat "$work/x.xml")"
[ "$(releases <"$work/x.xml")" = "$want" ] ||
  fail "the releases are $(releases <"$work/x.xml" | tr '\n' ';'), not $(tr '\n' ';' <<<"$want")"
[ "$(xmllint --xpath 'string(//release[1]//li)' "$work/x.xml")" = \
  "Keys [ and ] & the <Shift> key; two lines." ] || fail "the first item reads otherwise"
[ "$(xmllint --xpath 'count(//release[2]//li)' "$work/x.xml")" = 2 ] ||
  fail "the second release has not two items"
echo "$me: $id validates, its $count releases dated as the changelog's entries, also of several"
