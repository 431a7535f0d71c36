#!/usr/bin/env bash
# Installs what building and testing ellipsofield needs, from Debian's packages. As root it
# installs what is missing; otherwise it prints the exact line to run and fails.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          libbenchmark-dev libgeographiclib-dev binutils gnuplot-nox fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "ellipsofield: missing packages: ${missing[*]}" >&2
  echo "install them as root with: $line" >&2
  exit 1
fi
echo "ellipsofield: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
