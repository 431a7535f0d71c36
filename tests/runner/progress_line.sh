#!/usr/bin/env bash
# progress_line.sh RUNNER WORK_DIR: on a terminal (a pseudo-terminal made by script(1)) a run
# longer than a second shows its progress on standard error and clears it at the end; a short
# one shows nothing. The long run is made long by a reader that waits before it takes the
# output, so the test does not hang on how fast the machine is.
set -u
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

{ echo h,lat,lon; yes 0,45,0 | head -n 300000; } > long.csv
printf 'h,lat,lon\n0,45,0\n' > short.csv
onTerminal() { script -qec "$1" /dev/null; }

long=$(onTerminal "$runner long.csv | { sleep 1.5; cat > out.csv; }")
printf '%s' "$long" | grep -q $'\rellipsofield-sim: [0-9]* rows, [0-9]*% of the input, [0-9]* s' ||
  fail "no progress line in a long run: $(printf '%s' "$long" | cat -v | head -c 300)"
[[ "$long" == *$'\r\e[K' ]] || fail "the progress line is not cleared at the end"
[ "$(wc -l < out.csv)" -eq 300001 ] || fail "the long run's output is not whole"
short=$(onTerminal "$runner --output out.csv short.csv")
[ -z "$short" ] || fail "a short run shows: $(printf '%s' "$short" | cat -v)"
exit $status
