#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build/fuzz and runs each for SECONDS
# (default 60), starting from the committed seeds in a working corpus of its own. Fails on any
# finding; the input that caused it is kept in build/fuzz/findings/<target>/. ELLIPSOFIELD_FUZZ_BUILD
# names another build directory.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]   (sizes_call block_life engine_call csv_reader)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(sizes_call block_life engine_call csv_reader)
build="${ELLIPSOFIELD_FUZZ_BUILD:-$root/build/fuzz}"

echo "== ${build#$root/}" >&2
(cd "$root" && cmake --preset fuzz -B "$build" -DELLIPSOFIELD_WERROR=ON >/dev/null)
cmake --build "$build" --target fuzz_targets

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus" "$findings"
  result=clean
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    result=FINDING
    status=1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 | sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, ft \2, corpus \3/')
  found=$(find "$findings" -type f | wc -l)
  echo "fuzz $target: $result; ${seconds} s, ${executions:-0} executions, $coverage, $found findings"
  if [ "$result" != clean ]; then
    grep -E -A30 '^==[0-9]+==ERROR|fuzz check failed|runtime error' "$log" | head -60 >&2 || tail -40 "$log" >&2
  fi
done
exit $status
