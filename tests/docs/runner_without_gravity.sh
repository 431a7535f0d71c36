#!/usr/bin/env bash
# Stands in for ellipsofield-sim with its gravity column renamed: writes a header and one row.
set -euo pipefail
while [ $# -gt 1 ]; do
  if [ "$1" = --output ]; then out=$2; fi
  shift
done
printf 'step,element,h,lat,lon,g\n0,0,0,0,0,9.78\n' > "$out"
