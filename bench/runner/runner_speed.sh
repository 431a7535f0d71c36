#!/usr/bin/env bash
# runner_speed.sh BUILD_DIR [ROWS [RUNS]]: times ellipsofield-sim against the minimal loop
# (ellipsofield-minimal-loop) on one table of ROWS h,lat,lon rows (default 1000000), exact
# method, --width 1000, file to file, RUNS times each (default 5), alternating, on core 13.
# Prints every time, the minima and the medians with their ratios; checks both wrote the same
# bytes. RUNNER_SPEED_CORE names another core.
set -euo pipefail
build=$(cd "$1" && pwd)
rows=${2:-1000000}
runs=${3:-5}
core=${RUNNER_SPEED_CORE:-13}
work=$(mktemp -d /tmp/runner-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$rows" "$work/input.csv" <<'PY'
import random, sys
rows, path = int(sys.argv[1]), sys.argv[2]
r = random.Random(17)
with open(path, "w") as f:
    f.write("h,lat,lon\n")
    for _ in range(rows):
        f.write("%.3f,%.6f,%.6f\n" % (r.uniform(0, 20000), r.uniform(-90, 90), r.uniform(-180, 180)))
PY

seconds() {  # COMMAND...: the wall time of one run, in seconds
  local start end
  start=$(date +%s.%N)
  taskset -c "$core" "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }' 
}
minimum() { sort -g | head -n 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sim=() loop=()
for ((i = 0; i < runs; i++)); do
  loop+=("$(seconds "$build/ellipsofield-minimal-loop" "$build" "$work/input.csv" "$work/loop.csv")")
  sim+=("$(seconds "$build/ellipsofield-sim" --width 1000 --output "$work/sim.csv" "$work/input.csv")")
done
cmp -s "$work/loop.csv" "$work/sim.csv" || { echo "the two outputs differ" >&2; exit 1; }

loopMinimum=$(printf '%s\n' "${loop[@]}" | minimum)
simMinimum=$(printf '%s\n' "${sim[@]}" | minimum)
loopMedian=$(printf '%s\n' "${loop[@]}" | median)
simMedian=$(printf '%s\n' "${sim[@]}" | median)
echo "rows: $rows, runs: $runs each, core $core"
echo "minimal loop (s):     ${loop[*]}"
echo "ellipsofield-sim (s): ${sim[*]}"
printf 'minima: minimal loop %.3f s, ellipsofield-sim %.3f s, ratio %.2f\n' \
  "$loopMinimum" "$simMinimum" "$(awk -v a="$simMinimum" -v b="$loopMinimum" 'BEGIN { print a / b }')"
printf 'medians: minimal loop %.3f s, ellipsofield-sim %.3f s, ratio %.2f\n' \
  "$loopMedian" "$simMedian" "$(awk -v a="$simMedian" -v b="$loopMedian" 'BEGIN { print a / b }')"
