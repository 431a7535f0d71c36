#!/usr/bin/python3
"""Times ellipsofield.normal_gravity from Python: one call on numbers, and one call on 10^6
points for each method. With --bench, runs the library's C++ benchmarks (BM_Library) in the
same run, Python and C++ runs alternating, and prints both side by side, the fastest run of
each, with the Python overhead: the Python call's time less the C++ call's for the same work
(the exact method's one-point call for a call on numbers, the array call for 10^6 points).
Points: heights 0 to 20 km, every latitude and longitude, drawn as the C++ benchmarks draw
theirs (the same distributions, another generator).

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/python_timing.py \\
           [--bench build/release/ellipsofield-bench] [--points N] [--repeat R]
"""
import argparse
import json
import os
import subprocess
import tempfile
import time

import numpy as np

import ellipsofield

METHODS = ("taylor", "close", "exact")


def seconds(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def fewest(figures, name, value):
    """Keeps the fastest of a figure's runs: on a shared machine, the one least disturbed."""
    figures[name] = min(value, figures.get(name, value))


def random_points(points):
    rng = np.random.default_rng(20240601)
    return (rng.uniform(0.0, 20000.0, points), rng.uniform(-90.0, 90.0, points),
            rng.uniform(-180.0, 180.0, points))


def python_round(figures, h, lat, lon, calls=200000):
    """One run of each Python figure into `figures`. The points live across the rounds, as the
    C++ benchmarks' do, so that a result's memory is the allocator's to reuse and not fresh pages
    from the system, which the first call of a process pays for."""
    fewest(figures, "scalar_exact",
           seconds(lambda: [ellipsofield.normal_gravity(100.0, 45.0, 10.0)
                            for _ in range(calls)]) / calls)
    for method in METHODS:
        fewest(figures, "array_" + method,
               seconds(lambda: ellipsofield.normal_gravity(h, lat, lon, method=method)))


def cpp_round(figures, bench):
    """One run of each BM_Library benchmark into `figures` (seconds per iteration)."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "library.json")
        subprocess.run([bench, "--benchmark_filter=BM_Library/",
                        "--benchmark_out=" + out, "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            report = json.load(f)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for run in report["benchmarks"]:
        if run.get("run_type") == "iteration":
            name = run["run_name"].split("/", 1)[1]
            fewest(figures, name, run["real_time"] * scale[run["time_unit"]])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bench", help="ellipsofield-bench, for the C++ figures")
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    # The Python and the C++ runs alternate, so that a change in the machine's load between
    # them weighs on both sides alike.
    h, lat, lon = random_points(args.points)
    py, cpp = {}, {}
    for _ in range(args.repeat):
        python_round(py, h, lat, lon)
        if args.bench:
            cpp_round(cpp, args.bench)
    per_point = 1e9 / args.points
    print("ellipsofield %s, %d points, the fastest of %d alternating runs each" %
          (ellipsofield.__version__, args.points, args.repeat))
    print()
    print("%-22s %12s %12s %12s" % ("10^6 points, ms", "C++ array", "Python", "overhead"))
    for method in METHODS:
        p = py["array_" + method]
        c = cpp.get("array_" + method)
        print("%-22s %12s %12.1f %12s" % (
            method, "%.1f" % (c * 1e3) if c else "-", p * 1e3,
            "%.1f" % ((p - c) * 1e3) if c else "-"))
    g = cpp.get("geographiclib_points")
    if g:
        print("%-22s %12.1f %12s %12s" % ("GeographicLib, points", g * 1e3, "-", "-"))
    print()
    print("%-22s %12s %12s %12s" % ("one point, ns", "C++ point", "Python", "overhead"))
    c = cpp.get("point_exact")
    c_point = c * per_point if c else None
    p = py["scalar_exact"] * 1e9
    print("%-22s %12s %12.0f %12s" % ("exact", "%.0f" % c_point if c else "-", p,
                                       "%.0f" % (p - c_point) if c else "-"))


if __name__ == "__main__":
    main()
