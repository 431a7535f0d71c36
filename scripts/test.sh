#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build, then the whole
# suite again under AddressSanitizer and UBSan.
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
