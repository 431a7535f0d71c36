#!/usr/bin/env bash
# Builds ellipsofield (installing what is missing) and runs the block through the runner.
# Without arguments the runner uses its embedded default trajectory; arguments go to the runner.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ellipsofield ellipsofield-sim >/dev/null
exec "$build/ellipsofield-sim" "$@"
