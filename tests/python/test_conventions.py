"""The package's NumPy conventions: out=, masked arrays, the memory a broadcast call takes,
allocation failures, integers beyond a double, keywords, signatures and the precessing date's
forms."""
import builtins
import datetime
import inspect
import os
import pydoc
import subprocess
import sys
import tracemalloc

import numpy as np
import pytest

import ellipsofield
from conftest import random_points, same_bits

EXACT = ellipsofield.NormalGravity(action="none")


@pytest.fixture(scope="module")
def inputs():
    return random_points(5000, 3)


class TestOut:
    def test_out_is_written_and_returned(self, inputs):
        h, lat, lon = inputs
        out = np.full(h.shape, -1.0)
        assert EXACT(h, lat, lon, out=out) is out
        assert same_bits(out, EXACT(h, lat, lon))

    @pytest.mark.parametrize("workers", [1, 4])
    @pytest.mark.parametrize("aliasing", [
        "out is height", "out is longitude", "out is a strided view", "out overlaps height shifted",
        "latitude is a column of out", "out is a masked array"])
    def test_out_may_alias_an_input(self, aliasing, workers, inputs):
        h, lat, lon = (x[:4000].copy() for x in inputs)
        args = [h, lat, lon]
        if aliasing == "out is height":
            out = h
        elif aliasing == "out is longitude":
            out = lon
        elif aliasing == "out is a strided view":
            store = np.zeros(8000)
            store[::2] = h
            args[0] = out = store[::2]
        elif aliasing == "out overlaps height shifted":
            store = np.concatenate([[0.0], h])
            args[0] = store[1:]
            out = store[:-1]
        elif aliasing == "latitude is a column of out":
            out = np.empty((4000, 3))
            out[:, 0] = lat
            args = [h[:, None], out[:, :1], np.array([0.0, 10.0, 20.0])]
        else:
            out = np.ma.masked_array(np.zeros(4000), mask=False)
        expected = EXACT(*[np.array(a) for a in args])
        got = EXACT(*args, out=out, workers=workers)
        assert got is out
        assert same_bits(np.ma.getdata(out), expected)

    @pytest.mark.parametrize("out, error", [
        (np.zeros(3), ValueError),
        (np.zeros((2, 1)), ValueError),
        (np.zeros(2, dtype=np.float32), TypeError),
        (np.zeros(2, dtype=np.int64), TypeError),
        (np.zeros(2).tolist(), TypeError),
        (np.broadcast_to(np.zeros(1), (2,)), ValueError),
    ])
    def test_a_wrong_out_is_refused_before_any_work(self, out, error):
        with pytest.raises(error):
            EXACT(np.zeros(2), 45.0, out=out)


@pytest.mark.parametrize("workers", [1, 3])
@pytest.mark.parametrize("layout", ["reversed", "fortran", "every third", "transposed out"])
def test_any_memory_layout_gives_the_contiguous_bits(layout, workers, inputs):
    h, lat, lon = (x[:3000] for x in inputs)
    expected = EXACT(h, lat, lon).reshape(30, 100)
    grids = [x.reshape(30, 100) for x in (h, lat, lon)]
    out = None
    if layout == "reversed":
        views = [np.ascontiguousarray(g[::-1, ::-1])[::-1, ::-1] for g in grids]
    elif layout == "fortran":
        views = [np.asfortranarray(g) for g in grids]
    elif layout == "every third":
        views = [np.repeat(g, 3, axis=1)[:, ::3] for g in grids]
    else:
        views = grids
        out = np.empty((100, 30)).T
    assert same_bits(EXACT(*views, out=out, workers=workers), expected)


class TestMaskedArrays:
    def test_masked_where_any_input_is(self, inputs):
        h, lat, lon = (x[:1000] for x in inputs)
        rng = np.random.default_rng(5)
        masks = [rng.random(1000) < 0.2 for _ in range(3)]
        args = [np.ma.masked_array(x, mask=m) for x, m in zip((h, lat, lon), masks)]
        got = EXACT(args[0], args[1], lon)  # a plain array among masked ones
        assert isinstance(got, np.ma.MaskedArray)
        assert np.array_equal(got.mask, masks[0] | masks[1])
        keep = ~got.mask
        assert same_bits(got.data[keep], EXACT(h, lat, lon)[keep])
        got = EXACT(*args, workers=3)
        assert np.array_equal(got.mask, masks[0] | masks[1] | masks[2])

    def test_a_masked_element_is_never_reported(self):
        h = np.ma.masked_array([-1e9, 100.0], mask=[True, False])
        lat = np.ma.masked_array([400.0, 45.0], mask=[True, False])
        got = ellipsofield.normal_gravity(h, lat, 0.0, action="error", method="taylor")
        assert got.mask.tolist() == [True, False]
        assert same_bits(got.data[1], ellipsofield.normal_gravity(100.0, 45.0, method="taylor"))


class TestMemory:
    @pytest.mark.parametrize("shapes", [
        ((1_000_000,), (1_000_000,), ()),
        ((1_000_000,), (), None),
        ((1000, 1), (1, 1000), ()),
        ((1,), (1000, 1000), (1, 1000)),
    ])
    @pytest.mark.parametrize("workers", [1, 4])
    def test_a_broadcast_call_takes_the_output_and_a_bounded_buffer(self, shapes, workers):
        arrays = [np.full(s, 10.0) if s is not None else None for s in shapes]
        tracemalloc.start()
        try:
            tracemalloc.reset_peak()
            before, _ = tracemalloc.get_traced_memory()
            result = EXACT(*arrays, workers=workers)
            _, peak = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        assert result.size == 1_000_000
        assert peak - before <= 1.1 * result.nbytes, peak - before

    @pytest.mark.parametrize("args", [
        (np.zeros((200_000, 1)), np.zeros((1, 100_000))),          # 160 GB of result
        (np.broadcast_to(np.float32(1.0), (20_000_000_000,)), 45.0),  # a conversion of 160 GB
    ])
    def test_a_result_or_copy_too_large_is_a_memory_error(self, args):
        with pytest.raises(MemoryError):
            EXACT(*args)


class TestNumbersAndKeywords:
    @pytest.mark.parametrize("args, keywords", [
        ((10**400, 45.0), {}),
        ((100.0, 10**400), {}),
        (([10**400, 1], 45.0), {}),
        ((np.array([2**70, -10**400], dtype=object), 45.0), {}),
        ((100.0, 45.0), dict(precessing_date=(2005, 7, 10**400))),
        ((100.0, 45.0), dict(precessing_date=(10**400, 7, 4))),
    ])
    def test_an_integer_beyond_a_double_is_an_overflow_error(self, args, keywords):
        with pytest.raises(OverflowError):
            ellipsofield.normal_gravity(*args, **keywords)

    def test_integers_beyond_int64_within_a_double_are_converted(self):
        got = ellipsofield.normal_gravity([2**70], 45.0, action="none")
        assert same_bits(got, ellipsofield.normal_gravity([float(2**70)], 45.0, action="none"))

    @pytest.mark.parametrize("call", [
        lambda: ellipsofield.normal_gravity(1.0, 2.0, metod="exact"),
        lambda: ellipsofield.NormalGravity(unit="metric"),
        lambda: EXACT(1.0, 2.0, worker=2),
        lambda: EXACT(1.0, 2.0, 3.0, 4.0),
    ])
    def test_unknown_keywords_and_extra_arguments_are_type_errors(self, call):
        with pytest.raises(TypeError, match="unexpected keyword argument '(metod|unit|worker)'"
                                            "|takes from 3 to 4 positional arguments"):
            call()

    @pytest.mark.parametrize("args", [(10**400, 10**400), (10**400, 45.0, 10**400),
                                      (100.0, 10**400, 10**400)])
    @pytest.mark.parametrize("action", ["none", "warning"])
    def test_the_one_point_call_reads_no_argument_after_an_overflow(self, args, action):
        # The package's copy whose compiled half stops the process at a C API call made with
        # an error set.
        guarded = os.environ.get("ELLIPSOFIELD_GUARDED_PACKAGE")
        if guarded is None:
            pytest.skip("ELLIPSOFIELD_GUARDED_PACKAGE names no guarded copy of the package")
        program = ("import ellipsofield\ntry:\n    ellipsofield.NormalGravity(action=%r)%r\n"
                   "except OverflowError as error:\n    print(error)" % (action, args))
        run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                             env=dict(os.environ, PYTHONPATH=guarded))
        assert (run.returncode, run.stdout) == (0, "int too large to convert to float\n"), \
            run.stderr

    def test_making_an_evaluator_imports_nothing(self, monkeypatch):
        # normal_gravity makes one for settings it has not kept; the modules its keywords need
        # are looked up once, when the package is imported or first reads them.
        keywords = dict(atmosphere=np.bool_(True), centrifugal=False,
                        precessing_date=datetime.datetime(2005, 7, 4, 12))
        ellipsofield.NormalGravity("close", **keywords)
        imported = []
        real_import = builtins.__import__

        def recording_import(name, *args, **kwargs):
            imported.append(name)
            return real_import(name, *args, **kwargs)

        monkeypatch.setattr(builtins, "__import__", recording_import)
        ellipsofield.NormalGravity("close", **keywords)
        ellipsofield.NormalGravity("exact", precessing_date="2010-01-02", atmosphere=False)
        monkeypatch.undo()
        assert imported == []

    @pytest.mark.parametrize("function, expected", [
        (ellipsofield.normal_gravity,
         "(height, latitude, longitude=None, *, method='exact', units='metric', "
         "atmosphere=True, precessing_date=None, centrifugal=True, ellipsoid='WGS84', "
         "action='warning', out=None, workers=1)"),
        (ellipsofield.NormalGravity,
         "(method='exact', *, units='metric', atmosphere=True, precessing_date=None, "
         "centrifugal=True, ellipsoid='WGS84', action='warning')"),
        (ellipsofield.normal_gravity_vector,
         "(height, latitude, longitude=None, *, frame='ned', method='exact', units='metric', "
         "atmosphere=True, precessing_date=None, centrifugal=True, ellipsoid='WGS84', "
         "action='warning', workers=1)"),
        (EXACT, "(height, latitude, longitude=None, *, out=None, workers=1)"),
    ])
    def test_signatures_and_help_show_the_parameters(self, function, expected):
        assert str(inspect.signature(function)) == expected
        text = pydoc.render_doc(function, renderer=pydoc.plaintext)
        assert "height : array_like" in text or "method : {" in text
        assert "PyCapsule" not in text and "handle" not in text


class TestPrecessingDate:
    @pytest.mark.parametrize("forms", [
        [(2005, 7, 4), datetime.date(2005, 7, 4), "2005-07-04", np.datetime64("2005-07-04"),
         datetime.datetime(2005, 7, 4), np.datetime64("2005-07-04T00:00:00.000000000")],
        [(2005, 7, 4.5), datetime.datetime(2005, 7, 4, 12), np.datetime64("2005-07-04T12:00"),
         datetime.datetime(2005, 7, 4, 14, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
         datetime.datetime(2005, 7, 4, 7, tzinfo=datetime.timezone(-datetime.timedelta(hours=5)))],
        [(2024, 2, 29 + 6 / 24 + 30 / 1440), datetime.datetime(2024, 2, 29, 6, 30),
         np.datetime64("2024-02-29T06:30:00")],
    ])
    def test_every_form_of_a_date_gives_the_same_bits(self, forms, inputs):
        h, lat, lon = inputs
        values = [ellipsofield.normal_gravity(h, lat, lon, precessing_date=d, action="none")
                  for d in forms]
        for form, got in zip(forms[1:], values[1:]):
            assert same_bits(got, values[0]), form

    def test_the_date_matters(self, inputs):
        h, lat, lon = inputs
        one, other = (ellipsofield.normal_gravity(h, lat, lon, precessing_date=d, action="none")
                      for d in ("2005-07-04", "2090-07-04"))
        assert not same_bits(one, other)

    # The date is read by the package, the other settings by the compiled check, yet the first
    # bad setting in the block's order is the one refused: method, units, atmosphere, then the
    # date, then the rest.
    @pytest.mark.parametrize("keywords, error, text", [
        (dict(method="bogus", precessing_date=5), ValueError, "Method must be"),
        (dict(units="x", precessing_date=(2005, 7.0, 4)), ValueError, "Units must be"),
        (dict(atmosphere=1, precessing_date=[2005, 7, 4]), TypeError, "atmosphere must be"),
        (dict(centrifugal=3, precessing_date=5), TypeError, "precessing_date must be"),
        (dict(action="loud", precessing_date="2005-7-4"), ValueError, "not an ISO date"),
    ])
    def test_a_bad_date_is_refused_in_its_turn(self, keywords, error, text):
        with pytest.raises(error, match=text) as refused:
            ellipsofield.NormalGravity(**keywords)
        # One error, not one raised while handling another.
        assert refused.value.__context__ is None or refused.value.__suppress_context__

