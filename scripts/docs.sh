#!/usr/bin/env bash
# Builds the documentation site: the pages of docs/ with the README as the front page, the
# Python package's reference from its docstrings and the C++ headers' reference, with Sphinx,
# MyST and numpydoc from Debian (installed when missing, by scripts/install-deps.sh docs).
# Warnings are errors and every cross-reference must resolve (nitpicky); nothing is fetched
# from the network.
#
#   bash scripts/docs.sh [OUTDIR]     # default OUTDIR: build/release/docs-site
#
# The package is imported from ELLIPSOFIELD_PYTHON_DIR when set, otherwise from
# build/release/python, built first when it is not there; PYTHON is the interpreter it was
# built for (default /usr/bin/python3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/release/docs-site}
python=${PYTHON:-/usr/bin/python3}

bash "$root/scripts/install-deps.sh" docs

package_dir=${ELLIPSOFIELD_PYTHON_DIR:-$root/build/release/python}
if [ ! -e "$package_dir/ellipsofield/__init__.py" ]; then
  echo "docs.sh: building the Python package in build/release" >&2
  (cd "$root" && cmake --preset release >&2 &&
    cmake --build --preset release --target ellipsofield_python >&2)
fi

# A fresh environment each time, kept out of the site, so that every page is read again and
# a warning cannot hide in a cached one.
doctrees=$(mktemp -d)
trap 'rm -rf "$doctrees"' EXIT
# -I: neither the current folder nor PYTHONPATH on the path, so that the block's ellipsofield.so
# in build/release cannot pass for the package; conf.py imports it from the folder named here.
ELLIPSOFIELD_PYTHON_DIR=$(cd "$package_dir" && pwd) \
  "$python" -I -m sphinx -b html -W --keep-going -n -E -d "$doctrees" "$root/docs" "$out"
echo "docs.sh: wrote $out/index.html" >&2
