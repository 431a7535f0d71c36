"""xarray, dask, pandas and dask.distributed inputs: each gives its own kind back, with the bits
of the NumPy call. None of them is a dependency of the package; a test whose library is missing
is skipped, naming the Debian package."""
import os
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


class TestDask:
    @pytest.mark.parametrize("chunks, others", [
        (1000, lambda lat, lon: (lat, lon)),
        (1000, lambda lat, lon: (45.0, None)),
        (((1500, 2500),), lambda lat, lon: (lat.reshape(1, -1)[:, :4000], 10.0)),
    ])
    def test_a_lazy_array_computed_chunk_by_chunk(self, da, chunks, others):
        h, lat, lon = random_points(4000, 9)
        calls = []
        # Counts the chunks read (given its type, dask calls it on no trial block).
        height = da.from_array(h, chunks=chunks).map_blocks(
            lambda b: calls.append(1) or b, meta=np.array((), dtype=np.float64))
        second, third = others(lat, lon)
        got = EXACT(height, second, third, workers=2)
        assert isinstance(got, da.Array) and not calls  # nothing computed yet
        assert same_bits(got.compute(), EXACT(h, second, third))
        assert len(calls) == height.numblocks[0]

    def test_chunks_that_differ_between_inputs_are_matched(self, da):
        h, lat, _ = random_points(600, 4)
        grid = EXACT(da.from_array(h[:30], chunks=7)[:, None],
                     da.from_array(lat[:20], chunks=6)[None, :], np.zeros(20))
        assert grid.shape == (30, 20)
        assert same_bits(grid.compute(), EXACT(h[:30, None], lat[None, :20], 0.0))

    def test_each_chunk_reports_with_indices_in_the_whole_array(self, da):
        heights = da.from_array(np.array([1.0, 2.0, 3.0, -1.0, 5.0, -6.0]), chunks=2)
        lazy = ellipsofield.normal_gravity(heights, 45.0)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            lazy.compute(scheduler="sync")
        assert sorted(str(w.message).rsplit("index ", 1)[1] for w in caught) == ["3)", "5)"]
        with pytest.raises(ValueError, match=r"\(at index 3\)"):
            ellipsofield.normal_gravity(heights, 45.0, action="error").compute(scheduler="sync")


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
