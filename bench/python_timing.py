#!/usr/bin/python3
"""Times the Python package against the C++ library. With --bench, runs the library's C++
benchmarks in the same run, Python and C++ runs alternating, keeps the fastest run of each and
prints one table: the array call of each method at each size (BM_LibrarySized), Python against
C++, the Python call making its result and writing into an out= array as the C++ benchmark
does; the exact method at the largest size with 1, 2, 4, 8 and every core (workers), against one,
its magnitude and its vector (normal_gravity_vector, the local frame);
one point through a NormalGravity and through normal_gravity, against the C++ one-point call
(BM_Library/point_exact); and the peak memory a call takes above its inputs at the largest size
with a scalar longitude, against its result's size (tracemalloc).
Points: heights 0 to 20 km, every latitude and longitude, drawn as the C++ benchmarks draw
theirs (the same distributions, another generator).

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/python_timing.py \\
           [--bench build/release/ellipsofield-bench] [--sizes 1000,100000,10000000] [--repeat R]
"""
import argparse
import json
import os
import subprocess
import tempfile
import time
import tracemalloc

import numpy as np

import ellipsofield

METHODS = ("taylor", "close", "exact")
WORKERS = (1, 2, 4, 8, -1)


def seconds_per_call(call, least=0.05):
    """The time of one call, from enough calls in a row to take `least` seconds."""
    calls = 1
    while True:
        start = time.perf_counter()
        for _ in range(calls):
            call()
        elapsed = time.perf_counter() - start
        if elapsed >= least:
            return elapsed / calls
        calls *= 4


def fewest(figures, name, value):
    """Keeps the fastest of a figure's runs: on a shared machine, the one least disturbed."""
    figures[name] = min(value, figures.get(name, value))


def random_points(points):
    rng = np.random.default_rng(20240601)
    return (rng.uniform(0.0, 20000.0, points), rng.uniform(-90.0, 90.0, points),
            rng.uniform(-180.0, 180.0, points))


def python_round(figures, points, calls=200000):
    """One run of each Python figure into `figures`. The points live across the rounds, as the
    C++ benchmarks' do, so that a result's memory is the allocator's to reuse and not fresh pages
    from the system, which the first call of a process pays for."""
    evaluators = {m: ellipsofield.NormalGravity(m, action="none") for m in METHODS}
    exact = evaluators["exact"]
    start = time.perf_counter()
    for _ in range(calls):
        exact(100.0, 45.0, 10.0)
    fewest(figures, "scalar_class", (time.perf_counter() - start) / calls)
    start = time.perf_counter()
    for _ in range(calls):
        ellipsofield.normal_gravity(100.0, 45.0, 10.0, action="none")
    fewest(figures, "scalar_function", (time.perf_counter() - start) / calls)
    for n, (h, lat, lon) in points.items():
        out = np.empty(n)
        for method in METHODS:
            fewest(figures, "%s/%d" % (method, n),
                   seconds_per_call(lambda: evaluators[method](h, lat, lon)))
            fewest(figures, "%s/%d/out" % (method, n),
                   seconds_per_call(lambda: evaluators[method](h, lat, lon, out=out)))
    largest = max(points)
    h, lat, lon = points[largest]
    for workers in WORKERS:
        fewest(figures, "workers/%d" % workers,
               seconds_per_call(lambda: exact(h, lat, lon, workers=workers)))
        fewest(figures, "vector/workers/%d" % workers,
               seconds_per_call(lambda: ellipsofield.normal_gravity_vector(
                   h, lat, lon, action="none", workers=workers)))


def peak_memory(h, lat):
    """The peak of traced memory above what the inputs hold, for one call with a scalar
    longitude, and the result's size."""
    exact = ellipsofield.NormalGravity(action="none")
    tracemalloc.start()
    try:
        before, _ = tracemalloc.get_traced_memory()
        tracemalloc.reset_peak()
        result = exact(h, lat, 10.0)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    return peak - before, result.nbytes


def cpp_round(figures, bench):
    """One run of each BM_Library/point_exact and BM_LibrarySized benchmark into `figures`
    (seconds per iteration)."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "library.json")
        subprocess.run([bench, "--benchmark_filter=BM_Library/point_exact|BM_LibrarySized/",
                        "--benchmark_repetitions=1",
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
    parser.add_argument("--sizes", default="1000,100000,10000000")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    sizes = [int(s) for s in args.sizes.split(",")]
    points = {n: random_points(n) for n in sizes}
    py, cpp = {}, {}
    # The Python and the C++ runs alternate, so that a change in the machine's load between
    # them weighs on both sides alike.
    for _ in range(args.repeat):
        python_round(py, points)
        if args.bench:
            cpp_round(cpp, args.bench)
    largest = max(sizes)
    peak, result_bytes = peak_memory(*points[largest][:2])
    cores = len(os.sched_getaffinity(0))

    print("ellipsofield %s, the fastest of %d alternating runs each, %s" %
          (ellipsofield.__version__, args.repeat, time.strftime("%H:%M UTC %d %B %Y",
                                                                time.gmtime())))
    print()
    print("| figure | C++ | Python | Python / C++ | Python, out= | Python, out= / C++ |")
    print("|---|---|---|---|---|---|")
    for n in sizes:
        for method in METHODS:
            p = py["%s/%d" % (method, n)]
            q = py["%s/%d/out" % (method, n)]
            c = cpp.get("%s/%d" % (method, n))
            print("| %s, %d points, ms | %s | %.3f | %s | %.3f | %s |" % (
                method, n, "%.3f" % (c * 1e3) if c else "-", p * 1e3,
                "%.3f" % (p / c) if c else "-", q * 1e3, "%.3f" % (q / c) if c else "-"))
    for name, figure in (("exact", "workers/%d"), ("exact, the vector", "vector/workers/%d")):
        one = py[figure % 1]
        for workers in WORKERS:
            p = py[figure % workers]
            label = "every core (%d)" % cores if workers == -1 else str(workers)
            print("| %s, %d points, workers=%s, ms | - | %.1f | %.2f× workers=1 | | |" % (
                name, largest, label, p * 1e3, one / p))
    c = cpp.get("point_exact")
    c_point = c / 1e6 if c else None  # BM_Library/point_exact makes 10^6 one-point calls
    for name, label in (("scalar_class", "NormalGravity()(h, lat, lon)"),
                        ("scalar_function", "normal_gravity(h, lat, lon)")):
        p = py[name]
        print("| one point, exact, %s, ns | %s | %.0f | %s | | |" % (
            label, "%.0f" % (c_point * 1e9) if c else "-", p * 1e9,
            "%.2f" % (p / c_point) if c else "-"))
    print("| peak memory above the inputs, %d points, scalar longitude, MB | - | %.2f "
          "| %.4f× the result (%.2f MB) | | |" % (largest, peak / 1e6, peak / result_bytes,
                                              result_bytes / 1e6))


if __name__ == "__main__":
    main()
