"""xarray, dask, pandas and dask.distributed inputs: each gives its own kind back, with the bits
of the NumPy call. None of them is a dependency of the package; a test whose library is missing
is skipped, naming the Debian package."""
import os
import pickle
import warnings

import numpy as np
import pytest

import ellipsofield
from conftest import optional_module, random_points, same_bits

EXACT = ellipsofield.NormalGravity(action="none")


@pytest.fixture(scope="module")
def xr():
    return optional_module("xarray", "python3-xarray")


@pytest.fixture(scope="module")
def da():
    return optional_module("dask.array", "python3-dask")


@pytest.fixture(scope="module")
def pd():
    return optional_module("pandas", "python3-pandas")


class TestXarray:
    # A DataArray states its units from the evaluator's settings: settings that could be
    # changed after the evaluator was made would misstate what it computes.
    def test_an_evaluators_settings_cannot_be_changed_under_its_results(self, xr):
        feet = ellipsofield.NormalGravity(units="english", action="none")
        with pytest.raises(TypeError):
            feet.settings["units"] = "metric"
        with pytest.raises(AttributeError):
            feet.settings = {"units": "metric", "method": "taylor"}
        got = feet(xr.DataArray([0.0, 1000.0], dims="t"), 45.0)
        assert got.attrs["units"] == "ft s-2"
        assert same_bits(got.values, feet(np.array([0.0, 1000.0]), 45.0))
        assert pickle.loads(pickle.dumps(feet)).settings == feet.settings

    def test_broadcast_by_dimension_name_with_coordinates_and_units(self, xr):
        time = np.arange(5)
        lat = np.linspace(-80, 80, 4)
        h = xr.DataArray(np.linspace(0, 9000, 5), dims="time", coords={"time": time})
        latitude = xr.DataArray(lat, dims="lat", coords={"lat": lat, "zone": ("lat", list("abcd"))})
        # The dimensions in another order than NumPy's positional broadcasting would need.
        longitude = xr.DataArray(np.full((4, 5), 10.0), dims=("lat", "time"))
        got = ellipsofield.normal_gravity(h, latitude, longitude, method="close")
        assert isinstance(got, xr.DataArray)
        assert set(got.dims) == {"time", "lat"}
        assert list(got.coords["zone"].values) == list("abcd")
        assert got.attrs["units"] == "m s-2"
        assert ellipsofield.normal_gravity(h, latitude, units="english").attrs["units"] == "ft s-2"
        expected = ellipsofield.NormalGravity("close", action="none")(
            h.values[:, None], lat[None, :], 10.0)
        assert same_bits(got.transpose("time", "lat").values, expected)

    def test_xarray_over_dask_stays_lazy(self, xr, da):
        h, lat, _ = random_points(4000, 2)
        height = xr.DataArray(h, dims="point").chunk({"point": 1000})
        got = ellipsofield.normal_gravity(height, xr.DataArray(lat, dims="point"), action="none")
        assert isinstance(got.data, da.Array)
        assert got.data.numblocks == (4,)
        assert same_bits(got.compute().values, EXACT(h, lat))

    def test_out_is_refused(self, xr):
        with pytest.raises(TypeError, match="out cannot be given with xarray"):
            ellipsofield.normal_gravity(xr.DataArray([1.0]), 45.0, out=np.zeros(1))


# The magnitude and the vector take dask arrays alike; the vector adds its components' axis,
# in one chunk.
BOTH_FUNCTIONS = pytest.mark.parametrize("function, component_chunks", [
    (ellipsofield.normal_gravity, ()),
    (ellipsofield.normal_gravity_vector, ((3,),)),
], ids=["magnitude", "vector"])


class TestDask:
    @BOTH_FUNCTIONS
    @pytest.mark.parametrize("shape, chunks, others", [
        ((4000,), 1000, lambda lat, lon: (lat, lon)),
        ((4000,), 1000, lambda lat, lon: (45.0, None)),
        ((4000,), ((1500, 2500),), lambda lat, lon: (lat.reshape(1, -1)[:, :4000], 10.0)),
        # Chunked along both axes, against NumPy inputs of one axis and of both.
        ((40, 100), (15, 30), lambda lat, lon: (lat[:100], lon.reshape(40, 100))),
    ], ids=["arrays", "numbers", "a-row-of-one-chunk", "two-axes-chunked"])
    def test_a_lazy_array_computed_chunk_by_chunk(self, da, function, component_chunks, shape,
                                                  chunks, others):
        h, lat, lon = random_points(4000, 9)
        h = h.reshape(shape)
        calls = []
        # Counts the chunks read (given its type, dask calls it on no trial block).
        height = da.from_array(h, chunks=chunks).map_blocks(
            lambda b: calls.append(1) or b, meta=np.array((), dtype=np.float64))
        second, third = others(lat, lon)
        got = function(height, second, third, action="none", workers=2)
        assert isinstance(got, da.Array) and not calls  # nothing computed yet
        assert got.chunks[got.ndim - len(component_chunks):] == component_chunks
        assert same_bits(got.compute(), function(h, second, third, action="none"))
        assert len(calls) == np.prod(height.numblocks)

    @BOTH_FUNCTIONS
    def test_any_broadcast_and_chunking_gives_the_numpy_bits(self, da, function,
                                                             component_chunks):
        hypothesis = optional_module("hypothesis", "python3-hypothesis")
        from hypothesis.extra.numpy import mutually_broadcastable_shapes
        strategies = hypothesis.strategies
        points = random_points(300, 31)

        @hypothesis.settings(max_examples=30, deadline=None, derandomize=True, database=None)
        @hypothesis.given(mutually_broadcastable_shapes(num_shapes=3, max_dims=3, max_side=5),
                          strategies.data())
        def check(shapes, data):
            arrays = [x[:int(np.prod(s))].reshape(s) for x, s in zip(points, shapes.input_shapes)]
            # The height always lazy, the others lazy or not, each in chunks of its own.
            lazy = [da.from_array(a, chunks=tuple(data.draw(strategies.integers(1, n))
                                                  for n in a.shape))
                    if k == 0 or data.draw(strategies.booleans()) else a
                    for k, a in enumerate(arrays)]
            got = function(*lazy, action="none")
            assert got.shape == shapes.result_shape + tuple(c[0] for c in component_chunks)
            assert same_bits(got.compute(scheduler="sync"), function(*arrays, action="none"))

        check()

    @BOTH_FUNCTIONS
    @pytest.mark.parametrize("workers, error", [(0, ValueError), (2.0, TypeError)])
    def test_bad_workers_are_refused_before_anything_is_computed(self, da, function,
                                                                 component_chunks, workers,
                                                                 error):
        with pytest.raises(error, match="workers must be"):
            function(da.zeros(10, chunks=5), 45.0, workers=workers)

    @BOTH_FUNCTIONS
    def test_chunks_that_differ_between_inputs_are_matched(self, da, function, component_chunks):
        h, lat, _ = random_points(600, 4)
        grid = function(da.from_array(h[:30], chunks=7)[:, None],
                        da.from_array(lat[:20], chunks=6)[None, :], np.zeros(20),
                        action="none")
        assert grid.shape[:2] == (30, 20)
        assert same_bits(grid.compute(), function(h[:30, None], lat[None, :20], 0.0,
                                                  action="none"))

    @BOTH_FUNCTIONS
    @pytest.mark.parametrize("in_a_dataarray", [False, True], ids=["bare", "in-a-dataarray"])
    def test_each_chunk_reports_with_indices_in_the_whole_array(self, da, function,
                                                                component_chunks,
                                                                in_a_dataarray, request):
        heights = da.from_array(np.array([1.0, 2.0, 3.0, -1.0, 5.0, -6.0]), chunks=2)
        if in_a_dataarray:
            heights = request.getfixturevalue("xr").DataArray(heights, dims="point")
        lazy = function(heights, 45.0)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            lazy.compute(scheduler="sync")
        assert sorted(str(w.message).rsplit("index ", 1)[1] for w in caught) == ["3)", "5)"]
        refusing = function(heights, 45.0, action="error")  # lazy: nothing refused yet
        with pytest.raises(ValueError, match=r"\(at index 3\)"):
            refusing.compute(scheduler="sync")


class TestPandas:
    def test_a_series_gives_a_series_with_its_index(self, pd):
        h, lat, lon = random_points(500, 8)
        index = pd.date_range("2024-01-01", periods=500, freq="min")
        got = EXACT(pd.Series(h, index=index), pd.Series(lat, index=index), lon)
        assert isinstance(got, pd.Series)
        assert got.index.equals(index)
        assert same_bits(got.to_numpy(), EXACT(h, lat, lon))

    def test_series_with_other_indices_are_refused(self, pd):
        with pytest.raises(ValueError, match="share one index"):
            EXACT(pd.Series([1.0, 2.0]), pd.Series([1.0, 2.0], index=[5, 6]))

    def test_the_vector_of_series_is_a_dataframe_with_their_index(self, pd):
        h, lat, lon = random_points(300, 9)
        index = pd.date_range("2024-01-01", periods=300, freq="s")
        got = ellipsofield.normal_gravity_vector(pd.Series(h, index=index),
                                                 pd.Series(lat, index=index), lon,
                                                 frame="ecef", action="none")
        assert isinstance(got, pd.DataFrame)
        assert got.index.equals(index) and list(got.columns) == ["x", "y", "z"]
        assert same_bits(got.to_numpy(), ellipsofield.normal_gravity_vector(
            h, lat, lon, frame="ecef", action="none"))
        with pytest.raises(ValueError, match="share one index"):
            ellipsofield.normal_gravity_vector(pd.Series([1.0, 2.0]),
                                               pd.Series([1.0, 2.0], index=[5, 6]))

    @BOTH_FUNCTIONS
    def test_a_missing_value_is_refused_rather_than_read_beneath(self, pd, function,
                                                                 component_chunks):
        # A nullable array's NA has no number; what lies under it in memory is not one either.
        with pytest.raises(TypeError, match="height must be real numbers"):
            function(pd.array([1.0, None]), 45.0)


@pytest.mark.filterwarnings("ignore::DeprecationWarning")  # the cluster's event loop library
def test_a_local_cluster_of_two_processes_gives_the_direct_calls_bits(da):
    distributed = optional_module("distributed", "python3-distributed")
    h, lat, lon = random_points(1_000_000, 21)
    direct = EXACT(h, lat, lon)
    # The workers are processes of their own: they find the package where this one did.
    package_dir = os.path.dirname(os.path.dirname(ellipsofield.__file__))
    env = {"PYTHONPATH": os.pathsep.join(
        [package_dir] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])}
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, env=env) as cluster, \
            distributed.Client(cluster) as client:
        inputs = [da.from_array(x, chunks=125_000) for x in (h, lat, lon)]
        lazy = EXACT(*inputs)
        assert lazy.numblocks == (8,)
        got = client.compute(lazy).result()
        places = client.run(lambda: __import__("ellipsofield").__file__)
    assert len(places) == 2
    assert same_bits(got, direct)
