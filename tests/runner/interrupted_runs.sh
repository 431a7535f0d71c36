#!/usr/bin/env bash
# interrupted_runs.sh RUNNER WORK_DIR: a run killed (SIGKILL), stopped by any signal whose
# default ends the process, or cut by a file size limit while it writes leaves an existing
# output file byte for byte as it was, and no temporary file beside it.
set -u
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

printf 'step,element,h,lat,lon,gravity\n0,0,0,45,0,9.8\n' > original.csv
temporaries() { compgen -G '.*' | grep -vx '\.\|\.\.'; }

# An endless input keeps the run going until the signal comes.
interrupt() {
  local signal=$1
  cp original.csv out.csv
  { echo h,lat,lon; yes 0,45,0; } | "$runner" --width 1000 --output out.csv - 2>/dev/null &
  local pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the run ended before the signal"
  kill -s "$signal" "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  kill -0 "$pid" 2>/dev/null && { fail "SIG$signal: the run did not end"; kill -s KILL "$pid"; }
  wait "$pid"
  cmp -s original.csv out.csv || fail "SIG$signal: out.csv changed"
}

# SIGKILL cannot be caught: where the file system makes unnamed files (O_TMPFILE), the rows
# written so far have no name and go with the process.
interrupt KILL
if python3 -c 'import os; os.close(os.open(".", os.O_TMPFILE | os.O_WRONLY, 0o600))' 2>/dev/null; then
  temporaries >/dev/null && fail "SIGKILL: temporary file left: $(temporaries)"
fi
rm -f .??*
# A background job of a script starts with SIGINT and SIGQUIT ignored, and the runner keeps an
# ignored signal ignored: those two are not sent here.
for signal in TERM HUP PIPE USR1 USR2 ALRM XCPU VTALRM PROF IO PWR SYS TRAP ABRT \
              SEGV BUS FPE ILL STKFLT RTMIN RTMAX; do
  interrupt $signal
  temporaries >/dev/null && fail "SIG$signal: temporary file left: $(temporaries)"
  rm -f .??*
done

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
