#!/usr/bin/env bash
# help_and_man_page.sh RUNNER MAN_PAGE VERSION: --help stays within 80 columns and names every
# option the runner reads; the man page names every one of them too, gives the same examples
# and carries the version the runner reports.
set -u
runner=$1
page=$2
version=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

help=$("$runner" --help) || fail "--help failed"
wide=$(printf '%s\n' "$help" | awk 'length($0) > 80')
[ -z "$wide" ] || fail "lines over 80 columns: $wide"
examples=$(printf '%s\n' "$help" | sed -n '/^Examples:/,/^$/p' | grep -c 'ellipsofield-sim ')
[ "$examples" -ge 3 ] || fail "$examples examples, expected three or more"

helpExamples=$(printf '%s\n' "$help" | sed -n '/^Examples:/,/^$/p' | sed -n 's/^  *//p')
pageExamples=$(sed -n '/^\.SH EXAMPLES/,/^\.fi/p' "$page" | grep '^ellipsofield' | sed 's/\\-/-/g')
[ "$helpExamples" = "$pageExamples" ] ||
  fail "the man page's examples differ from --help's: $pageExamples"
head -n 1 "$page" | grep -q "\"ellipsofield $version\"" ||
  fail "the man page's title does not carry version $version: $(head -n 1 "$page")"
"$runner" --version | grep -qx "ellipsofield-sim $version" ||
  fail "--version does not report $version"

options=(-h --help --version --width --method --units --no-atmosphere --precessing --date
         --no-centrifugal --action --param --block-path --no-block-path --module --sizes
         --output)
# Every option is one the runner takes (an unknown one would be refused with exit 2).
for option in "${options[@]}"; do
  printf '%s\n' "$help" | grep -q -- "$option\b" || fail "--help does not list $option"
  grep -q -- "$(printf '%s' "$option" | sed 's/-/\\\\-/g')" "$page" ||
    fail "the man page does not list $option"
done
"$runner" --speed >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option is not refused"
exit $status
