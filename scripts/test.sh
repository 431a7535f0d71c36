#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build, then the whole
# suite again under AddressSanitizer and UBSan, the concurrent-blocks test under
# ThreadSanitizer, and, where clang is present, each libFuzzer target for a minute.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)

build_and_test() {
  local dir="$root/build/$1"; shift
  echo "== ${dir#$root/}" >&2
  cmake -S "$root" -B "$dir" -G Ninja -DELLIPSOFIELD_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

build_and_test release -DCMAKE_BUILD_TYPE=Release
build_and_test sanitize -DCMAKE_BUILD_TYPE=Release -DELLIPSOFIELD_SANITIZE=ON

# ThreadSanitizer: only what the concurrent-blocks test needs, the module and the stand-in host.
tsan="$root/build/tsan"
echo "== ${tsan#$root/}" >&2
cmake -S "$root" -B "$tsan" -G Ninja -DELLIPSOFIELD_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DELLIPSOFIELD_TSAN=ON >/dev/null
cmake --build "$tsan" -j "$jobs" --target concurrent_blocks_test
ctest --test-dir "$tsan" --output-on-failure --no-tests=error -R '^ConcurrentBlocks[.]'

if command -v clang++ >/dev/null; then
  bash "$root/scripts/fuzz.sh" 60
else
  echo "== build/fuzz skipped: clang++ not found" >&2
fi
