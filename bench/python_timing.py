#!/usr/bin/python3
"""Times ellipsofield.normal_gravity from Python: one call on numbers, and one call on 10^6
points for each method. With --bench, runs the library's C++ benchmarks (BM_Library) in the same
run and prints both side by side, the fastest of each's runs, with the Python overhead: the Python call's time less the C++
call's for the same work (the exact method's one-point call for a call on numbers, the array
call for 10^6 points). Points: heights 0 to 20 km, every latitude and longitude, as the C++
benchmarks draw them.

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


def fastest_seconds(call, repeat):
    """The fastest of `repeat` runs: on a shared machine, the one least disturbed."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def python_figures(points, repeat):
    rng = np.random.default_rng(20240601)
    h = rng.uniform(0.0, 20000.0, points)
    lat = rng.uniform(-90.0, 90.0, points)
    lon = rng.uniform(-180.0, 180.0, points)
    figures = {}
    calls = 200000
    scalar = fastest_seconds(
        lambda: [ellipsofield.normal_gravity(100.0, 45.0, 10.0) for _ in range(calls)], repeat)
    figures["scalar_exact"] = scalar / calls
    for method in METHODS:
        figures["array_" + method] = fastest_seconds(
            lambda: ellipsofield.normal_gravity(h, lat, lon, method=method), repeat)
    return figures


def cpp_figures(bench, repeat):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "library.json")
        subprocess.run([bench, "--benchmark_filter=BM_Library/",
                        "--benchmark_repetitions=%d" % repeat,
                        "--benchmark_out=" + out, "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            report = json.load(f)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    figures = {}
    for run in report["benchmarks"]:
        if run.get("run_type") == "iteration":
            name = run["run_name"].split("/", 1)[1]
            seconds = run["real_time"] * scale[run["time_unit"]]
            figures[name] = min(seconds, figures.get(name, seconds))
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bench", help="ellipsofield-bench, for the C++ figures")
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    py = python_figures(args.points, args.repeat)
    cpp = cpp_figures(args.bench, args.repeat) if args.bench else {}
    per_point = 1e9 / args.points
    print("ellipsofield %s, %d points, the fastest of %d runs each" %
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
