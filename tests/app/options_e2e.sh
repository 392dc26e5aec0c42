#!/usr/bin/env bash
# options_e2e.sh ZARN ZARNSHOT VERSION PARAMS: the command line. --help and --version answer on stdout
# and exit 0 without a display (a start that went on to the window would say there is none and
# exit 1); a wrong option, a missing or unknown name says so on stderr with the usage and exits 2;
# a known preset or unit system goes on to the window. The version is the project's, also at the
# head of the trace.
set -u
zarn=$1 shot=$2 version=$3 params=$4
me=options_e2e
fail() {
  echo "$me: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch folder"

# Each row: program, arguments, exit status, what stdout holds (grep -E, empty: nothing at all),
# what stderr holds (the same).
rows=(
  "zarn|--help|0|^Usage: zarn .*--preset NAME.*--units NAME.*Alt\+G.*datfil/zarn\.beg.*README: |"
  "zarn|--version|0|^zarn $version$|"
  "zarn|--units gaas --version|0|^zarn $version$|"
  "zarn|--bogus|2||^zarn: unknown option '--bogus' Usage: zarn "
  "zarn|-h|2||^zarn: unknown option '-h' Usage: "
  "zarn|datfil/zarn.beg|2||^zarn: unexpected argument 'datfil/zarn.beg' Usage: "
  "zarn|--preset|2||^zarn: a name must follow '--preset' Usage: "
  "zarn|--units|2||^zarn: a name must follow '--units' Usage: "
  "zarn|--preset nosuch|2||^zarn: no preset is named 'nosuch' Usage: "
  "zarn|--units nosuch|2||^zarn: no unit system is named 'nosuch' Usage: "
  "zarn|--units ammonia --units nosuch|2||^zarn: no unit system is named 'nosuch'"
  "zarn|--units electron --units model|1||display"
  "zarn||1||display"
  "zarnshot|--help|0|^Usage: zarnshot ACTION.*get, run, stop.*\\[, \\].*PLUS .*MINUS .*png FILE.*band.*split.*preset NAME.*units NAME.*speed F.*--version|"
  "zarnshot|--version|0|^zarnshot $version$|"
  "zarnshot|--bogus|2||^zarnshot: unknown action: --bogus"
)
for row in "${rows[@]}"; do
  IFS='|' read -r prog argv status out err <<<"$row"
  [ "$prog" = zarn ] && bin=$zarn || bin=$shot
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin" $argv >out.txt 2>err.txt
  rc=$?
  what="$prog $argv"
  [ "$rc" -eq "$status" ] || fail "$what: exit status $rc, not $status ($(cat err.txt))"
  for s in out err; do
    want=${!s}
    got=$(tr '\n' ' ' <"$s.txt" | sed 's/ *$//')
    if [ -z "$want" ]; then
      [ -z "$got" ] || fail "$what: std$s should be empty: $got"
    else
      grep -qE -- "$want" <<<"$got" || fail "$what: std$s does not match '$want': $got"
    fi
  done
done

# The trace keeps its own first line: no version in it, so traces of any version compare.
mkdir datfil
sed -e '1s/^[0-9]*/7/' -e '$s/^[0-9]*/7/' "$params" >datfil/zarn.beg || fail "no parameter file"
"$shot" get >/dev/null 2>&1 || fail "zarnshot get failed"
[ "$(head -n 1 zarn.out)" = " ZARNBEG STARTING" ] ||
  fail "the trace begins with '$(head -n 1 zarn.out)'"
echo "$me: ${#rows[@]} command lines answered as they should; the trace begins as always"
