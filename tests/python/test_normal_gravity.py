"""The Python package ellipsofield: its values against the C++ library and the runner, with one
thread and with every core, the shapes and dtypes it takes and gives, and the errors it
raises."""
import datetime
import functools
import threading
import time
import tracemalloc

import numpy as np
import pytest

import ellipsofield
from conftest import (every_setting, library_values, random_points, runner_values, same_bits,
                      same_bits_but_nan_sign, setting_id)

SETTINGS = list(every_setting())


@pytest.mark.parametrize("workers", [1, -1])
@pytest.mark.parametrize("keywords", SETTINGS, ids=setting_id)
def test_values_are_the_cpp_librarys(keywords, workers, points):
    h, lat, lon = points
    got = ellipsofield.normal_gravity(h, lat, lon, workers=workers, **keywords)
    assert same_bits(got, library_values(keywords, h, lat, lon))
    # The one-point road gives the same bits as the array road.
    for i in range(0, len(h), 97):
        one = ellipsofield.normal_gravity(float(h[i]), float(lat[i]), float(lon[i]), **keywords)
        assert same_bits(one, got[i]), i


# The runner writes every NaN as nan: its NaNs match in place, not in sign.
@pytest.mark.parametrize("workers", [1, -1])
@pytest.mark.parametrize("keywords", SETTINGS, ids=setting_id)
def test_values_are_the_runners(keywords, workers, points):
    h, lat, lon = (x[:1200] for x in points)
    assert same_bits_but_nan_sign(
        ellipsofield.normal_gravity(h, lat, lon, workers=workers, **keywords),
        runner_values(keywords, h, lat, lon))


@pytest.fixture(scope="module")
def many_points():
    return random_points(300_000, 7)


@pytest.mark.parametrize("keywords", SETTINGS, ids=setting_id)
def test_every_split_into_threads_gives_the_same_bits(keywords, many_points):
    h, lat, lon = many_points
    evaluator = ellipsofield.NormalGravity(**keywords)
    alone = evaluator(h, lat, lon)
    for workers in (2, 7, -1):
        assert same_bits(evaluator(h, lat, lon, workers=workers), alone), workers
    # Broadcast inputs go through the chunks' buffers: the same bits as full arrays.
    grid = evaluator(h[:600, None], lat[None, :500], 10.0, workers=-1)
    assert same_bits(grid, evaluator(*np.broadcast_arrays(h[:600, None], lat[None, :500], 10.0)))


def test_a_datetime_counts_its_time_of_day_as_a_fraction_of_the_day(points):
    h, lat, lon = points
    gravity = functools.partial(ellipsofield.normal_gravity, h, lat, lon, action="none")
    moment = datetime.datetime(2005, 7, 4, 12)
    assert same_bits(gravity(precessing_date=moment), gravity(precessing_date=(2005, 7, 4.5)))
    assert same_bits(gravity(precessing_date=datetime.date(2005, 7, 4)),
                     gravity(precessing_date=(2005, 7, 4)))


def test_the_taylor_series_reads_no_longitude(points):
    h, lat, lon = points
    assert same_bits(ellipsofield.normal_gravity(h, lat, method="taylor", action="none"),
                     ellipsofield.normal_gravity(h, lat, lon, method="taylor", action="none"))


@pytest.mark.parametrize("method", ["close", "exact"])
def test_no_longitude_is_longitude_zero(method, points):
    h, lat, _ = points
    assert same_bits(ellipsofield.normal_gravity(h, lat, method=method, action="none"),
                     ellipsofield.normal_gravity(h, lat, 0.0, method=method, action="none"))


class TestShapes:
    @pytest.mark.parametrize("args", [
        (1000.0, 45.0, 10.0), (1000, 45, 10), (np.float64(1000.0), 45.0, 10.0),
        (np.array(1000.0), np.array(45.0), np.array(10.0)), (np.float32(1000.0), 45, None),
        (1000.0, 45.0)])
    @pytest.mark.parametrize("method", ["taylor", "exact"])
    def test_zero_dimensional_inputs_give_a_numpy_float64(self, args, method):
        expected = ellipsofield.normal_gravity([1000.0], [45.0], [10.0], method=method)[0]
        # Through the function, an evaluator's compiled road for numbers, and its Python road.
        for got in (ellipsofield.normal_gravity(*args, method=method),
                    ellipsofield.NormalGravity(method)(*args),
                    ellipsofield.NormalGravity(method)(*args, workers=2)):
            assert type(got) is np.float64
            assert same_bits(got, expected)

    @pytest.mark.parametrize("shapes", [
        ((2, 3), (2, 3), (2, 3)),
        ((2, 3), (3,), ()),
        ((), (4, 1), (5,)),
        ((0,), (0,), (0,)),
        ((3, 0), (1,), ()),
        ((7,), (1,), (7,)),
    ])
    def test_inputs_broadcast_and_each_element_is_its_points(self, shapes):
        rng = np.random.default_rng(len(shapes[0]))
        h, lat, lon = (rng.uniform(-100, 30000, s) for s in shapes)
        got = ellipsofield.normal_gravity(h, lat, lon, action="none")
        bh, blat, blon = np.broadcast_arrays(h, lat, lon)
        assert got.shape == bh.shape and got.dtype == np.float64
        expected = [ellipsofield.normal_gravity(float(a), float(b), float(c), action="none")
                    for a, b, c in zip(bh.ravel(), blat.ravel(), blon.ravel())]
        assert same_bits(got.ravel(), np.array(expected))

    def test_shapes_that_do_not_broadcast(self):
        with pytest.raises(ValueError):
            ellipsofield.normal_gravity(np.zeros(3), np.zeros(4), 0.0)


class TestDtypes:
    @pytest.mark.parametrize("dtype", [np.float16, np.float32, np.float64, np.longdouble,
                                       np.int32, np.int64, np.uint8, ">f8"])
    def test_any_real_dtype_is_converted_to_double(self, dtype, points):
        h, lat, lon = (x[:300] for x in points)
        typed = [np.nan_to_num(x).clip(-250, 250).astype(dtype) for x in (h, lat, lon)]
        doubles = [x.astype(np.float64) for x in typed]
        got = ellipsofield.normal_gravity(*typed, method="close", action="none")
        assert got.dtype == np.float64
        assert same_bits(got, ellipsofield.normal_gravity(*doubles, method="close",
                                                          action="none"))

    def test_lists_and_non_contiguous_arrays(self, points):
        h, lat, lon = (x[:200] for x in points)
        gravity = ellipsofield.NormalGravity(action="none")
        expected = gravity(h[::2], lat[::2], lon[::2])
        assert same_bits(gravity(list(h[::2]), list(lat[::2]), list(lon[::2])), expected)
        grid = np.asfortranarray(np.stack([h, lat, lon]).reshape(3, 10, 20))
        got = gravity(grid[0], grid[1], grid[2])
        assert same_bits(got, gravity(h, lat, lon).reshape(10, 20))

    def test_a_contiguous_double_array_is_not_copied(self):
        n = 1_000_000
        h, lat, lon = np.full(n, 100.0), np.full(n, 45.0), np.full(n, 10.0)
        float32 = lat.astype(np.float32)
        tracemalloc.start()
        try:
            ellipsofield.normal_gravity(h, lat, lon)
            _, doubles_peak = tracemalloc.get_traced_memory()
            tracemalloc.reset_peak()
            ellipsofield.normal_gravity(h, float32, lon)
            _, converted_peak = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        # The result alone is 8 MB; a converted input adds its own 8 MB.
        assert doubles_peak < 1.2 * 8 * n
        assert converted_peak > 1.8 * 8 * n


class TestErrors:
    @pytest.mark.parametrize("keywords, message", [
        (dict(method="fast"), "Method must be Taylor Series (1), Close Approximate (2), or "
                              "Exact (3)"),
        (dict(method="Exact"), "Method must be"),
        (dict(units="imperial"), "Units must be Metric (1), or English (2)"),
        (dict(precessing_date=(2005, 13, 1)), "The 'Month' input must be January (1)"),
        (dict(precessing_date=(2005, 0, 1)), "The 'Month' input must be"),
        (dict(precessing_date=(1999, 12, 31)), "The 'Year' input must be 2000 or greater"),
        (dict(precessing_date=datetime.date(1999, 12, 31)), "The 'Year' input must be"),
        (dict(precessing_date=(2100, 2, 29)), "The 'Date' input must be at least 1,not more"),
        (dict(precessing_date=(2005, 4, 31)), "The 'Date' input must be"),
        (dict(precessing_date=(2005, 1, 0.5)), "The 'Date' input must be"),
        (dict(precessing_date=(2005, 1, float("nan"))), "The 'Date' input must be"),
        (dict(precessing_date=(2005, 1, float("inf"))), "The 'Date' input must be"),
        (dict(precessing_date=(float("inf"), 1, 1)), "The 'Year' input must be 2000 or greater"),
        (dict(precessing_date=(float("-inf"), 1, 1)), "The 'Year' input must be"),
        (dict(precessing_date=(float("nan"), 1, 1)), "The 'Year' input must be"),
        (dict(precessing_date=(2000, 2**100, 1)), "The 'Month' input must be"),
        (dict(precessing_date=(2000, -2**70, 1)), "The 'Month' input must be"),
        (dict(precessing_date="2005-13-01"), "The 'Month' input must be"),
        (dict(precessing_date="2005-02-30"), "The 'Date' input must be"),
        (dict(precessing_date="4 July 2005"), "precessing_date '4 July 2005' is not an ISO"),
        (dict(precessing_date=np.datetime64("NaT")), "precessing_date is NaT"),
        (dict(precessing_date=np.datetime64("1999-12-31")), "The 'Year' input must be"),
        (dict(action="warn"), "Action for out of range input must be None, Warning or Error"),
        (dict(workers=0), "workers must be at least 1"),
        (dict(workers=-2), "workers must be at least 1"),
    ])
    def test_bad_settings_raise_value_error_with_the_blocks_message(self, keywords, message):
        with pytest.raises(ValueError) as error:
            ellipsofield.normal_gravity(100.0, 45.0, 10.0, **keywords)
        assert str(error.value).startswith(message)

    @pytest.mark.parametrize("args, keywords", [
        ((100.0, 45.0, 10.0), dict(method=3)),
        ((100.0, 45.0, 10.0), dict(units=None)),
        ((100.0, 45.0, 10.0), dict(atmosphere=1)),
        ((100.0, 45.0, 10.0), dict(centrifugal="no")),
        ((100.0, 45.0, 10.0), dict(precessing_date=(2005, 7.0, 4))),
        ((100.0, 45.0, 10.0), dict(precessing_date=(2005, 7, "4"))),
        (("100", 45.0, 10.0), {}),
        ((np.array(["a", "b"]), 45.0, 10.0), {}),
        ((100.0, np.array([1 + 2j]), 10.0), {}),
        ((100.0, 45.0, [None]), {}),
        ((True, 45.0, 10.0), {}),
        ((100.0, 45.0, 10.0), dict(action=2)),
        ((100.0, 45.0, 10.0), dict(workers=1.5)),
        ((100.0, 45.0, 10.0), dict(workers=True)),
        ((100.0, 45.0, 10.0), dict(out=[0.0])),
        ((np.zeros(2), 45.0, 10.0), dict(out=np.zeros(2, np.float32))),
        ((100.0, 45.0, 10.0), dict(precessing_date=[2005, 7, 4])),
    ])
    def test_bad_types_raise_type_error(self, args, keywords):
        with pytest.raises(TypeError):
            ellipsofield.normal_gravity(*args, **keywords)


def test_the_gil_is_released_while_arrays_are_computed():
    n = 4_000_000
    h, lat, lon = np.full(n, 100.0), np.linspace(-89, 89, n), np.linspace(-179, 179, n)
    start = time.perf_counter()
    ellipsofield.normal_gravity(h, lat, lon)
    alone = time.perf_counter() - start

    worker = threading.Thread(target=ellipsofield.normal_gravity, args=(h, lat, lon))
    ticks = []
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
    worker.join()
    # Holding the GIL, the call would stop this thread for its whole length.
    gaps = np.diff(ticks) if len(ticks) > 1 else np.array([alone])
    assert gaps.max() < 0.5 * alone, (gaps.max(), alone)
