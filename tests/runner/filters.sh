#!/usr/bin/env bash
# filters.sh RUNNER SOURCE_DIR WORK_DIR: the runner as filters are run. Without INPUT it reads
# standard input that is a pipe, and runs the embedded default when standard input is closed;
# scripts/run.sh without arguments runs the default even when its standard input is a pipe
# that nobody writes or closes; rows fed through a pipe come out as each step ends, while the
# input is still open.
set -u
runner=$1
source=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

printf 'h,lat,lon\n0,0,0\n1000,10,20\n2000,20,40\n' > rows.csv
"$runner" rows.csv > from-file.csv 2>/dev/null || fail "a run from the file failed"

# A pipe is read.
cat rows.csv | "$runner" > from-pipe.csv 2> pipe.err
cmp -s from-file.csv from-pipe.csv || fail "a pipe on standard input: $(head -3 from-pipe.csv)"
[ -s pipe.err ] && fail "a pipe on standard input: $(cat pipe.err)"

# A closed standard input runs the embedded default, saying so.
"$runner" <&- > closed.csv 2> closed.err
[ "$(wc -l < closed.csv)" -eq 11 ] || fail "closed standard input: $(wc -l < closed.csv) lines"
grep -q 'no INPUT given, running the embedded default' closed.err ||
  fail "closed standard input: $(cat closed.err)"

# run.sh without arguments, its build already made: a copy of the script in a tree whose build
# step does nothing and whose build/release holds the built runner.
mkdir -p tree/scripts tree/build/release bin
cp "$source/scripts/run.sh" tree/scripts/run.sh
printf '#!/usr/bin/env bash\nexit 0\n' > tree/scripts/install-deps.sh
printf '#!/usr/bin/env bash\nexit 0\n' > bin/cmake
chmod +x bin/cmake
ln -s "$runner" tree/build/release/ellipsofield-sim
exec 3< <(sleep 60)  # a pipe that is never written nor closed while the script runs
held=$!
PATH="$work/bin:$PATH" timeout 20 bash tree/scripts/run.sh <&3 > run-sh.csv 2> run-sh.err
code=$?
exec 3<&-
kill "$held" 2>/dev/null
[ "$code" -eq 0 ] || fail "run.sh with a held-open pipe: exit status $code (124: it waited)"
[ "$(wc -l < run-sh.csv)" -eq 11 ] || fail "run.sh: $(wc -l < run-sh.csv) lines, not the default's 11"

# A live feed: each row written to the pipe comes out before the next is written.
mkfifo feed
"$runner" - < feed > live.csv 2> live.err &
pid=$!
exec 4> feed
# lines_within FILE N: FILE has N lines within 10 seconds.
lines_within() {
  for _ in $(seq 100); do
    [ "$(wc -l < "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
printf 'h,lat,lon\n0,45,0\n' >&4
lines_within live.csv 2 || fail "live feed: the first row did not come while the input was open"
printf '1000,45,0\n' >&4
lines_within live.csv 3 || fail "live feed: the second row did not come while the input was open"
exec 4>&-
wait "$pid" || fail "live feed: exit status $?"
[ "$(wc -l < live.csv)" -eq 3 ] || fail "live feed: $(wc -l < live.csv) lines at the end"

exit $status
