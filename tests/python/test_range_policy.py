"""The block's range policy as the package's action keyword: the warnings' and errors' texts
against the runner's, their counts and first indices against NumPy's own reading of the ranges,
and the values, which the policy never changes."""
import math
import warnings

import numpy as np
import pytest

import ellipsofield
from conftest import random_points, run_runner, same_bits

RUNNER_PREFIX = "Warning: block 'model/ellipsofield': "
FEET_PER_METRE = 3.280839895013123


def settings(method, units="metric"):
    return dict(method=method, units=units, atmosphere=True, precessing_date=None,
                centrifugal=True)


def expected_events(method, units, h, lat, lon):
    """Per kind, the elements the block's checks report, as NumPy reads the ranges."""
    metres = h / FEET_PER_METRE if units == "english" else h
    phi, lam = lat * (math.pi / 180), lon * (math.pi / 180)
    kinds = {"negative height": metres < 0, "latitude wrap": np.abs(phi) > math.pi / 2}
    if method != "taylor":
        kinds["longitude adjust"] = kinds["latitude wrap"]
        kinds["longitude wrap"] = np.abs(lam) > math.pi
    if method != "exact":
        kinds["height limit"] = metres > 20000
    return {k: np.flatnonzero(v) for k, v in kinds.items() if v.any()}


def recorded(call):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, caught


# Four workers share the 3000 points in pieces of 512 that they take in turn: their tallies
# merge into the same counts and first indices.
@pytest.mark.parametrize("workers", [1, 4])
@pytest.mark.parametrize("units", ["metric", "english"])
@pytest.mark.parametrize("method", ["taylor", "close", "exact"])
def test_warnings_are_the_blocks_one_per_kind_with_count_and_first_index(method, units, workers):
    h, lat, lon = random_points(3000, 11)
    expected = expected_events(method, units, h, lat, lon)
    values, caught = recorded(lambda: ellipsofield.normal_gravity(
        h, lat, lon, action="warning", workers=workers, **settings(method, units)))
    assert [w.category for w in caught] == [RuntimeWarning] * len(expected)
    assert all(w.filename == __file__ for w in caught)  # points at the caller
    texts = []
    for w, (kind, indices) in zip(caught, expected.items()):
        text, _, tail = str(w.message).rpartition(" (")
        assert tail == "%d of 3000 elements, the first at index %d)" % (len(indices), indices[0])
        texts.append(text)
    # The same texts as the block gives through the runner, which warns once per kind too.
    run = run_runner(settings(method, units), h, lat, lon, action="warning")
    assert run.returncode == 0, run.stderr
    given = [line[len(RUNNER_PREFIX):] for line in run.stderr.splitlines()
             if line.startswith(RUNNER_PREFIX)]
    assert sorted(texts) == sorted(given)
    assert same_bits(values, ellipsofield.normal_gravity(h, lat, lon, action="none",
                                                         **settings(method, units)))


def test_a_multidimensional_index_is_a_tuple():
    lat = np.zeros((3, 4))
    lat[1, 2] = lat[2, 0] = 95.0
    _, caught = recorded(lambda: ellipsofield.normal_gravity(0.0, lat, method="taylor"))
    assert str(caught[0].message).endswith("(2 of 12 elements, the first at index (1, 2))")


@pytest.mark.parametrize("rows", [
    [(10.0, 45.0, 0.0), (-1.0, 95.0, 190.0), (-1.0, 0.0, 0.0)],
    [(10.0, 45.0, 0.0), (10.0, 45.0, 0.0), (-1.0, 0.0, 0.0), (30000.0, 100.0, 0.0)],
    [(10.0, 95.0, 0.0), (-1.0, 0.0, 0.0)],
    [(30000.0, 0.0, 0.0), (-5.0, 0.0, 0.0)],
    [(10.0, 45.0, 181.0), (30000.0, 45.0, 0.0)],
    [(30000.0, 45.0, 181.0)],
    [(float("nan"), float("nan"), float("nan")), (-0.0, 90.0, -180.0), (1e9, 45.0, 0.0)],
])
@pytest.mark.parametrize("method", ["taylor", "close", "exact"])
def test_an_error_is_the_blocks_at_the_first_element_and_writes_nothing(method, rows):
    h, lat, lon = (np.array(column) for column in zip(*rows))
    run = run_runner(settings(method), h, lat, lon, action="error", width=1)
    out = np.full(len(rows), 7.0)
    if run.returncode == 0:  # nothing the block reports: the values of ACTION None
        got = ellipsofield.normal_gravity(h, lat, lon, method=method, action="error", out=out)
        assert same_bits(got, ellipsofield.normal_gravity(h, lat, lon, method=method,
                                                          action="none"))
        return
    block_error = [line for line in run.stderr.splitlines() if line.startswith("Error: ")][0]
    step = int(run.stderr.split("the error came at step ")[1].split(",")[0])
    with pytest.raises(ValueError) as error:
        ellipsofield.normal_gravity(h, lat, lon, method=method, action="error", out=out,
                                    workers=2)
    assert str(error.value) == "%s (at index %d)" % (block_error[len("Error: "):], step)
    assert (out == 7.0).all()


@pytest.mark.parametrize("units, limit", [("metric", 20000.0), ("english", 65616.79790026247)])
@pytest.mark.parametrize("method", ["taylor", "close"])
def test_the_height_limit_is_in_metres_whatever_the_units(method, units, limit):
    below, above = limit, np.nextafter(limit, np.inf)
    ellipsofield.normal_gravity(below, 45.0, method=method, units=units, action="error")
    with pytest.raises(ValueError, match="Height is greater than 20000 meters"):
        ellipsofield.normal_gravity([below, above], 45.0, method=method, units=units,
                                    action="error")


@pytest.mark.parametrize("args, method, reported", [
    ((30000.0, 45.0), "taylor", True),
    ((30000.0, 45.0, 0.0), "close", True),
    ((30000.0, 45.0), "exact", False),
    ((-1, 45), "exact", True),
    ((10.0, 90.0, 180.0), "exact", False),
    ((10.0, 45.0, 180.5), "taylor", False),
    ((10.0, 45.0, 180.5), "exact", True),
    ((10.0, -90.5), "close", True),
    ((float("nan"), float("nan"), float("nan")), "close", False),
])
def test_numbers_are_reported_too(args, method, reported):
    evaluator = ellipsofield.NormalGravity(method)
    value, caught = recorded(lambda: evaluator(*args))
    assert bool(caught) == reported
    assert type(value) is np.float64
    assert same_bits(value, ellipsofield.NormalGravity(method, action="none")(*args))
    if reported:
        with pytest.raises(ValueError):
            ellipsofield.normal_gravity(*args, method=method, action="error")
