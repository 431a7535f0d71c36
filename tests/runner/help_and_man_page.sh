#!/usr/bin/env bash
# help_and_man_page.sh RUNNER MAN_PAGE: --help stays within 80 columns and names every option
# the runner reads; the man page names every one of them too.
set -u
runner=$1
page=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

help=$("$runner" --help) || fail "--help failed"
wide=$(printf '%s\n' "$help" | awk 'length($0) > 80')
[ -z "$wide" ] || fail "lines over 80 columns: $wide"
examples=$(printf '%s\n' "$help" | sed -n '/^Examples:/,/^$/p' | grep -c 'ellipsofield-sim ')
[ "$examples" -ge 3 ] || fail "$examples examples, expected three or more"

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
