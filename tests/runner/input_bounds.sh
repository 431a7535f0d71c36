#!/usr/bin/env bash
# input_bounds.sh RUNNER WORK_DIR MAX_RSS_KB: inputs whose shape would make a reader hold far
# more than their text are refused early with FILE:LINE and the limit, or read line by line:
# a header of 20 MB of commas, a row of 20 MB of commas, a file whose lines end in a lone CR.
# The runner's peak memory (/usr/bin/time) stays under MAX_RSS_KB (0: not checked, as under
# the sanitizers, whose shadow memory it would count).
set -u
runner=$1
work=$2
max_kb=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

commas() { head -c 20000000 /dev/zero | tr '\0' ','; }
commas > header.csv
{ printf 'h,lat,lon\n'; commas; printf '\n'; } > row.csv
{ printf 'h,lat,lon\r'; yes '0,45,0' | head -n 300000 | tr '\n' '\r'; } > cr.csv

# check NAME EXIT MESSAGE...: the run's exit status, its whole standard error, its memory.
check() {
  local name=$1 wanted=$2
  shift 2
  /usr/bin/time -f '%M' -o "$name.rss" "$runner" --width 1000 --output "$name.out" "$name.csv" \
    2> "$name.err"
  local code=$?
  [ "$code" -eq "$wanted" ] || fail "$name: exit status $code, expected $wanted"
  local expected=""
  for line in "$@"; do expected+="$line"$'\n'; done
  [ "$(cat "$name.err"; echo x)" = "${expected}x" ] || fail "$name: standard error is: $(head -c 600 "$name.err")"
  local kb
  kb=$(tail -n 1 "$name.rss")
  [ "$max_kb" -eq 0 ] || [ "$kb" -le "$max_kb" ] || fail "$name: $kb kB at the peak, over $max_kb kB"
}
fields="has more than 65536 fields, the most one record may have (is it a CSV table?)"
check header 2 "ellipsofield-sim: header.csv:1: the record starting on this line $fields"
check row 2 "ellipsofield-sim: row.csv:2: the record starting on this line $fields"
check cr 0
[ "$(wc -l < cr.out)" -eq 300001 ] || fail "cr: $(wc -l < cr.out) lines written, expected 300001"

exit $status
