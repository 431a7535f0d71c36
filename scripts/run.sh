#!/usr/bin/env bash
# Builds the project (installing what is missing) in build/release, so that `cpack -G DEB` can
# run there next, and runs the block through the runner. Without arguments the runner uses its
# embedded default trajectory, whatever standard input is (the runner reads a pipe or a file
# there when given no INPUT); arguments go to the runner. When the build fails its output is
# shown and the script fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
cd "$root"
build="$root/build/release"
mkdir -p "$build"
log="$build/run-build.log"
if ! { cmake --preset release && cmake --build --preset release; } \
    >"$log" 2>&1; then
  cat "$log" >&2
  echo "ellipsofield: the build failed; its output is above and in ${log#$root/}" >&2
  exit 1
fi
[ $# -eq 0 ] && exec "$build/ellipsofield-sim" </dev/null
exec "$build/ellipsofield-sim" "$@"
