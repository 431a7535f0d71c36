#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through the presets of
# CMakePresets.json: the Release build, then the whole suite again under AddressSanitizer and
# UBSan, the bit-for-bit suites with the one-lane fast path, the tests that run threads under
# ThreadSanitizer, and, where clang is present, each
# libFuzzer target for a minute.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cd "$root"
jobs=$(nproc)

# build_and_test PRESET [-Dcache=value...]
build_and_test() {
  local preset=$1; shift
  echo "== build/$preset" >&2
  cmake --preset "$preset" -DELLIPSOFIELD_WERROR=ON "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# The release preset builds the module and the runner alone unless the tests and the bench are
# asked for; the bench is built so that it keeps compiling.
build_and_test release -DBUILD_TESTING=ON -DELLIPSOFIELD_BUILD_BENCH=ON
build_and_test sanitize
# The fast path one double at a time, as on a processor without the x86-64 tables: the suites
# that compare results bit for bit.
build_and_test one-lane
# ThreadSanitizer: only the tests that run threads (concurrent blocks, one library evaluator
# shared by threads) and what they need.
build_and_test tsan

if command -v clang++ >/dev/null; then
  bash "$root/scripts/fuzz.sh" 60
else
  echo "== build/fuzz skipped: clang++ not found" >&2
fi
