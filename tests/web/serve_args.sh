#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# serve_args.sh SOURCE: the page's server (tools/webserve.py) on its command line. --help and -h
# print the usage and exit 0; no folder, a folder that does not exist, a file, and a folder that
# holds no page (no index.html) are refused with the usage on stderr and exit status 2, at once:
# a server started instead would be stopped by the timeout and fail the case.
set -u
server=$1/tools/webserve.py
me=serve_args
fail() {
  echo "$me: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch folder"
mkdir nopage && touch nopage/page.js afile || fail "no fixture"

# Each row: arguments, exit status, what stdout holds and what stderr holds (grep -E on the text
# with its lines joined by blanks; empty: nothing at all).
rows=(
  "--help|0|^usage: tools/webserve.py \[-h\] DIR \[PORT\] .*index\.html.*8000|"
  "-h|0|^usage: tools/webserve.py \[-h\] DIR \[PORT\] |"
  "nopage --help|0|^usage: tools/webserve.py |"
  "|2||^usage: tools/webserve.py .* error: the following arguments are required: DIR$"
  "nosuch|2||^usage: tools/webserve.py .* error: no folder nosuch$"
  "afile|2||^usage: tools/webserve.py .* error: no folder afile$"
  "nopage|2||^usage: tools/webserve.py .* error: no page in nopage: it holds no index\.html$"
  "nopage 8001|2||^usage: tools/webserve.py .* error: no page in nopage: it holds no index\.html$"
  "nopage port|2||^usage: tools/webserve.py .* error: argument PORT: invalid int value: 'port'$"
)
for row in "${rows[@]}"; do
  # shellcheck disable=SC2034 # out and err are read through ${!s}
  IFS='|' read -r argv status out err <<<"$row"
  # shellcheck disable=SC2086
  timeout 10 python3 "$server" $argv >out.txt 2>err.txt
  rc=$?
  [ "$rc" -eq "$status" ] || fail "webserve.py $argv: exit status $rc, not $status ($(cat err.txt))"
  for s in out err; do
    want=${!s}
    got=$(tr '\n' ' ' <"$s.txt" | tr -s ' ' | sed 's/ *$//')
    if [ -z "$want" ]; then
      [ -z "$got" ] || fail "webserve.py $argv: std$s should be empty: $got"
    else
      grep -qE -- "$want" <<<"$got" || fail "webserve.py $argv: std$s does not match '$want': $got"
    fi
  done
done
echo "$me: ${#rows[@]} command lines of the page's server answered as they should"
