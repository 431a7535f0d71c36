#!/usr/bin/env bash
# interrupted_runs.sh RUNNER WORK_DIR: a run killed (SIGKILL), stopped (SIGTERM) or cut by a
# file size limit while it writes leaves an existing output file byte for byte as it was.
set -u
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

printf 'step,element,h,lat,lon,gravity\n0,0,0,45,0,9.8\n' > original.csv
temporaries() { compgen -G '.out.csv.*'; }

# An endless input keeps the run going until the signal comes.
interrupt() {
  local signal=$1
  cp original.csv out.csv
  { echo h,lat,lon; yes 0,45,0; } | "$runner" --width 1000 --output out.csv - 2>/dev/null &
  local pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the run ended before the signal"
  kill -s "$signal" "$pid"
  wait "$pid"
  cmp -s original.csv out.csv || fail "SIG$signal: out.csv changed"
}

interrupt KILL
# SIGKILL cannot be caught: the temporary file stays beside the output, holding the rows.
[ -s "$(temporaries | head -1)" ] || fail "SIGKILL: no temporary file with rows"
rm -f .out.csv.*
interrupt TERM
temporaries >/dev/null && fail "SIGTERM: temporary file left: $(temporaries)"

# Past the file size limit writes fail (EFBIG): exit 2, a message, the file as it was.
{ echo h,lat,lon; for i in $(seq 1000); do echo "$i,45,0"; done; } > rows.csv
cp original.csv out.csv
(ulimit -f 4; "$runner" --output out.csv rows.csv 2> limit.err)
code=$?
[ "$code" -eq 2 ] || fail "file size limit: exit status $code, expected 2"
grep -q '^ellipsofield-sim: cannot write out.csv: File too large$' limit.err ||
  fail "file size limit: $(cat limit.err)"
cmp -s original.csv out.csv || fail "file size limit: out.csv changed"
temporaries >/dev/null && fail "file size limit: temporary file left"

exit $status
