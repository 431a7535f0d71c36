#!/bin/sh
# Times two builds of ellipsofield-bench against each other, interleaved in one sitting on one
# core, and prints for every benchmark the minimum over all repetitions of each build and the
# ratio of the second to the first. The minimum is the figure least touched by other work on a
# shared machine; interleaving spreads any slow spell over both builds.
#
#   bench/interleaved_comparison.sh BEFORE_BENCH AFTER_BENCH [CORE [ROUNDS [FILTER [ORDER]]]]
#
# ORDER "alternate" runs the after build first in every second round: on a busy machine the
# second binary of a round tends to come out faster, and alternating spreads that over both.
#
# e.g. bench/interleaved_comparison.sh build/before/ellipsofield-bench \
#          build/release/ellipsofield-bench 14 6 '^BM_(Outputs|EngineCall)/'
set -eu
before=$1
after=$2
core=${3:-14}
rounds=${4:-6}
filter=${5:-'^BM_(Outputs|EngineCall)/'}
order=${6:-fixed}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

round=1
while [ "$round" -le "$rounds" ]; do
  builds='before after'
  if [ "$order" = alternate ] && [ $((round % 2)) -eq 0 ]; then builds='after before'; fi
  for build in $builds; do
    eval "bench=\$$build"
    taskset -c "$core" "$bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
      --benchmark_min_time=0.2 2>/dev/null |
      grep '^BM_' | grep -v '_mean \|_median \|_stddev \|_cv ' >>"$out/$build.txt"
  done
  round=$((round + 1))
done

# name, time, unit, cpu time, unit, iterations...: the minimum time per name, in ns.
minima() {
  awk '{ t = $2; u = $3
             if (u == "us") t *= 1e3; else if (u == "ms") t *= 1e6; else if (u == "s") t *= 1e9
             if (!($1 in m) || t < m[$1]) m[$1] = t }
           END { for (k in m) printf "%s %.6g\n", k, m[k] }' "$1" | sort
}
minima "$out/before.txt" >"$out/before.min"
minima "$out/after.txt" >"$out/after.min"
printf '%-34s %14s %14s %8s\n' benchmark 'before (ns)' 'after (ns)' ratio
join "$out/before.min" "$out/after.min" |
  awk '{ printf "%-34s %14.6g %14.6g %8.3f\n", $1, $2, $3, $3 / $2 }'
