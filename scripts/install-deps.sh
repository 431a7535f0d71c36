#!/usr/bin/env bash
# Installs what ellipsofield needs, from Debian's packages. As root it installs what is missing;
# otherwise it prints the exact line to run and fails.
# Usage: bash scripts/install-deps.sh [run|docs|test]
#   run   what building the project needs (CMake, Ninja, a compiler) and what cpack -G DEB
#         needs to read the binaries' dependencies (file, dpkg-dev);
#   docs  what scripts/docs.sh needs: the build's and the Python package's, and Sphinx,
#         numpydoc, MyST, and MathJax for the site's formulas (copied into the site);
#   test  (default) also what the tests, the bench, the sanitizer and fuzz builds, the format
#         check of the production folders (clang-format), the checks of the Debian packages
#         (lintian) and the documentation site need.
set -euo pipefail

run_packages=(cmake ninja-build g++ file dpkg-dev)
test_packages=(clang clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
               libgeographiclib-dev binutils gnuplot-nox fonts-dejavu-core
               python3-pytest pkgconf lintian python3-mypy python3-hypothesis
               python3-xarray python3-dask python3-distributed python3-pandas
               python3-setuptools python3-wheel python3-pip python3-venv git)
python_packages=(pybind11-dev python3-dev python3-numpy)
docs_packages=(python3-sphinx python3-numpydoc python3-myst-parser libjs-mathjax)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  docs) packages=("${run_packages[@]}" "${python_packages[@]}" "${docs_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${python_packages[@]}"
                  "${docs_packages[@]}") ;;
  *) echo "usage: bash scripts/install-deps.sh [run|docs|test]" >&2; exit 2 ;;
esac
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
