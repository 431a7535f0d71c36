#!/usr/bin/env bash
# Makes the figures of the README and docs/accuracy.md from the runner's own output: normal
# gravity against latitude at four heights, and how far the Taylor series and the close
# approximation lie from the exact method between 0 and 100 km. Plots with Debian's gnuplot
# (gnuplot-nox), installed when missing.
#
#   bash scripts/figures.sh [OUTDIR]     # default OUTDIR: docs/ of this checkout
#
# The runner is ELLIPSOFIELD_SIM when set, otherwise build/release/ellipsofield-sim, built first
# when it is not there. Fails on any message from gnuplot, so a figure that lost its data or a
# changed output format shows up as an error rather than as an empty plot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The plots name their font, so that they look the same wherever they are made.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if ! command -v gnuplot >/dev/null || [ ! -e "$font" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "figures.sh: gnuplot or its font is missing; as root: apt-get install -y gnuplot-nox fonts-dejavu-core" >&2
    exit 1
  fi
  echo "figures.sh: installing gnuplot-nox fonts-dejavu-core" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq gnuplot-nox fonts-dejavu-core >/dev/null
fi

sim=${ELLIPSOFIELD_SIM:-$root/build/release/ellipsofield-sim}
if [ ! -x "$sim" ]; then
  command -v cmake >/dev/null && command -v ninja >/dev/null || bash "$root/scripts/install-deps.sh" run
  echo "figures.sh: building the module and the runner in build/release" >&2
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
  cmake --build "$root/build/release" --target ellipsofield ellipsofield-sim >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The runner's output columns by name, so that columns it passes through or adds do not move
# the ones read here: prints h, lat and gravity separated by blanks. Every row of the input
# must come back with a gravity between 9 and 10.5 m/s², or there is nothing true to plot.
columns() {
  awk -F, -v rows="$(($(wc -l < "$2") - 1))" '
    NR == 1 { for (i = 1; i <= NF; ++i) at[$i] = i
              if (!("h" in at) || !("lat" in at) || !("gravity" in at)) {
                print "figures.sh: no h, lat or gravity column in: " $0 > "/dev/stderr"; failed = 1; exit 1 }
              next }
    { g = $at["gravity"] + 0
      if (!(g > 9 && g < 10.5)) { print "figures.sh: implausible gravity: " $0 > "/dev/stderr"; failed = 1; exit 1 }
      print $at["h"], $at["lat"], $at["gravity"] }
    END { if (!failed && NR - 1 != rows) { print "figures.sh: " NR - 1 " rows for " rows " inputs" > "/dev/stderr"; exit 1 } }' "$1"
}

# Figure 1: the exact method (valid at every height) over latitudes -90 to 90 degrees.
awk 'BEGIN { print "h,lat,lon"
             split("0 10000 20000 50000", heights, " ")
             for (k = 1; k <= 4; ++k) for (lat = -90; lat <= 90; lat += 0.5) print heights[k] "," lat ",0" }' \
  > "$work/latitudes.csv"
"$sim" --method exact --width 1000 --output "$work/latitudes.out" "$work/latitudes.csv"
columns "$work/latitudes.out" "$work/latitudes.csv" > "$work/latitudes.dat"

# Figure 2: the three methods at the same points, 0 to 100 km in 500 m steps. ACTION none, so
# that the Taylor series and the close approximation compute above their 20 km limit too,
# silently, as they do under that setting.
awk 'BEGIN { print "h,lat,lon"
             for (lat = 0; lat <= 90; lat += 30) for (h = 0; h <= 100000; h += 500) print h "," lat ",0" }' \
  > "$work/heights.csv"
for method in taylor close exact; do
  "$sim" --method "$method" --action none --width 1000 --output "$work/$method.out" "$work/heights.csv"
  columns "$work/$method.out" "$work/heights.csv" > "$work/$method.dat"
done
# Rows come out in input order, so the three files line up. Relative deviation from the exact
# method; a deviation of exactly 0 (the same bits) goes in a column of its own, since a log
# scale cannot show it.
paste -d' ' "$work/taylor.dat" "$work/close.dat" "$work/exact.dat" | awk '
  { if ($1 != $4 || $1 != $7 || $2 != $5 || $2 != $8) { print "figures.sh: rows out of step" > "/dev/stderr"; exit 1 }
    exact = $9
    taylor = ($3 - exact) / exact; if (taylor < 0) taylor = -taylor
    nearby = ($6 - exact) / exact; if (nearby < 0) nearby = -nearby
    if (lat != "" && $2 != lat) print "\n"
    lat = $2
    printf "%s %s %.6e %s %s\n", $1 / 1000, $2, taylor, (nearby > 0 ? sprintf("%.6e", nearby) : "NaN"),
           (nearby > 0 ? "NaN" : "1e-17") }' > "$work/deviation.dat"

cat > "$work/figures.gp" <<EOF
set terminal pngcairo size 900,560 font "DejaVu Sans,11" enhanced
set encoding utf8
set grid
set key box opaque

set output "$out/gravity-latitude.png"
set title "WGS 84 normal gravity (exact method)"
set xlabel "geodetic latitude (degrees)"
set ylabel "normal gravity (m/s²)"
set xrange [-90:90]
set xtics 30
set format y "%.2f"
set key outside right center
plot "$work/latitudes.dat" using (\$1 == 0 ? \$2 : NaN):3 with lines lw 2 title "h = 0 km", \
     "" using (\$1 == 10000 ? \$2 : NaN):3 with lines lw 2 title "h = 10 km", \
     "" using (\$1 == 20000 ? \$2 : NaN):3 with lines lw 2 title "h = 20 km", \
     "" using (\$1 == 50000 ? \$2 : NaN):3 with lines lw 2 title "h = 50 km"

set output "$out/method-deviation.png"
set title "How far the Taylor series and the close approximation lie from the exact method"
set xlabel "height above the ellipsoid (km)"
set ylabel "relative deviation |g - g_{exact}| / g_{exact}"
set xrange [0:100]
set xtics 10
set logscale y
set yrange [5e-18:1e-4]
set format y "10^{%L}"
set key opaque at graph 0.98, graph 0.5 right center
set arrow 1 from 20, graph 0 to 20, graph 1 nohead dt 2 lw 2 lc rgb "black"
set label 1 "20 km: limit of the Taylor series and\nthe close approximation (above it\nACTION none computes, as here;\nwarning warns once; error stops)" at 21, 1e-13 left
set label 2 "one unit in the last place of g: about 1.8·10^{-16}" at 99, 1.2e-15 right tc rgb "gray30"
plot "$work/deviation.dat" index 0 using 1:3 with lines lw 2 title "Taylor series, latitude 0°", \
     "" index 1 using 1:3 with lines lw 2 title "Taylor series, latitude 30°", \
     "" index 2 using 1:3 with lines lw 2 title "Taylor series, latitude 60°", \
     "" index 3 using 1:3 with lines lw 2 title "Taylor series, latitude 90°", \
     "" using 1:4 with points pt 7 ps 0.5 lc rgb "black" title "close approximation, all four latitudes", \
     "" using 1:5 with points pt 6 ps 0.5 lc rgb "gray50" title "close approximation, same bits as exact (drawn at 10^{-17})"
EOF
gnuplot "$work/figures.gp" 2> "$work/gnuplot.log" || { cat "$work/gnuplot.log" >&2; exit 1; }
if [ -s "$work/gnuplot.log" ]; then
  echo "figures.sh: gnuplot said:" >&2
  cat "$work/gnuplot.log" >&2
  exit 1
fi
echo "figures.sh: wrote $out/gravity-latitude.png and $out/method-deviation.png" >&2
