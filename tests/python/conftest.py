"""Random points for the Python module's tests, and the two independent sources of values: the
C++ library through a small program and the runner through the block."""
import itertools
import os
import subprocess

import numpy as np
import pytest

METHODS = {"taylor": 1, "close": 2, "exact": 3}
UNITS = {"metric": 1, "english": 2}
DATES = [None, (2005, 7, 4.5), (2024, 2, 29)]


def every_setting():
    """Every combination of the keyword settings, as keyword dictionaries."""
    for method, units, atmosphere, date, centrifugal in itertools.product(
            METHODS, UNITS, (True, False), DATES, (True, False)):
        yield dict(method=method, units=units, atmosphere=atmosphere,
                   precessing_date=date, centrifugal=centrifugal, action="none")


def setting_id(keywords):
    date = keywords["precessing_date"]
    return "-".join([keywords["method"], keywords["units"],
                     "atmos" if keywords["atmosphere"] else "noatmos",
                     "fixed" if date is None else "%d.%d.%g" % date,
                     "centrifugal" if keywords["centrifugal"] else "nocentrifugal"])


def random_points(n, seed):
    """Ordinary points and a share beyond +-90 degrees latitude, +-180 longitude, below the
    ellipsoid and above 20 km, with the special values in each input."""
    rng = np.random.default_rng(seed)
    h = np.where(rng.random(n) < 0.3, rng.uniform(-2e4, 1e7, n), rng.uniform(0, 2e4, n))
    lat = np.where(rng.random(n) < 0.3, rng.uniform(-1000, 1000, n), rng.uniform(-90, 90, n))
    lon = np.where(rng.random(n) < 0.3, rng.uniform(-2000, 2000, n), rng.uniform(-180, 180, n))
    specials = [0.0, -0.0, np.nan, np.inf, -np.inf, 90.0, -90.0, 180.0, -180.0, 20000.0]
    for k, value in enumerate(specials):
        h[3 * k], lat[3 * k + 1], lon[3 * k + 2] = value, value, value
    return h, lat, lon


def library_values(keywords, h, lat, lon):
    """The C++ library's values for the points, read back bit for bit."""
    args = [os.environ["ELLIPSOFIELD_LIBRARY_VALUES"], str(METHODS[keywords["method"]]),
            str(UNITS[keywords["units"]]), str(int(keywords["atmosphere"])),
            str(int(keywords["centrifugal"]))]
    if keywords["precessing_date"] is not None:
        year, month, day = keywords["precessing_date"]
        args += [str(month), repr(float(day)), repr(float(year))]
    text = "".join("%r %r %r\n" % (float(a), float(b), float(c)) for a, b, c in zip(h, lat, lon))
    out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout
    return np.array([float.fromhex(line) for line in out.split()])


def run_runner(keywords, h, lat, lon, action="none", width=1000):
    """The runner over the points with the block's settings; its finished process."""
    args = [os.environ["ELLIPSOFIELD_RUNNER"], "--action", action, "--width", str(width),
            "--method", keywords["method"], "--units", keywords["units"]]
    if not keywords["atmosphere"]:
        args.append("--no-atmosphere")
    if not keywords["centrifugal"]:
        args.append("--no-centrifugal")
    if keywords["precessing_date"] is not None:
        year, month, day = keywords["precessing_date"]
        args += ["--precessing", "--date", "%04d-%02d-%s" % (year, month, repr(float(day)).zfill(4))]
    text = "h,lat,lon\n" + "".join(
        "%r,%r,%r\n" % (float(a), float(b), float(c)) for a, b, c in zip(h, lat, lon))
    return subprocess.run(args + ["-"], input=text, capture_output=True, text=True)


def runner_values(keywords, h, lat, lon, width=1000):
    """The block's values for the points through the runner, ACTION None."""
    result = run_runner(keywords, h, lat, lon, "none", width)
    assert result.returncode == 0, result.stderr
    rows = result.stdout.splitlines()[1:]
    return np.array([float(row.rsplit(",", 1)[1]) for row in rows])


def same_bits(a, b):
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.uint64), b.view(np.uint64))


def same_bits_but_nan_sign(a, b):
    """Bit for bit, except that a NaN matches any NaN: the runner writes every NaN as `nan`."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    nan = np.isnan(a)
    return (a.shape == b.shape and np.array_equal(nan, np.isnan(b))
            and np.array_equal(a[~nan].view(np.uint64), b[~nan].view(np.uint64)))


@pytest.fixture(scope="session")
def points():
    return random_points(2000, 18)


def optional_module(name, package):
    """The module, or a skip naming the Debian package that brings it."""
    return pytest.importorskip(name, reason="%s is not installed (Debian package %s; "
                               "bash scripts/install-deps.sh installs it)" % (name, package))
