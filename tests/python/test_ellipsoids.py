"""Other level ellipsoids and the exact method's gravity vector in the package: the keyword's
forms and refusals, the vector's shape, frames and conventions, and its agreement with the
magnitude."""
import pickle
import warnings

import numpy as np
import pytest

import ellipsofield
from conftest import optional_module, random_points, same_bits

MARS = dict(a=3396190.0, f=1 / 169.8944, gm=4.282837e13, omega=7.088218e-5)
NEAR_SPHERE = dict(a=6378137.0, f=1e-6, gm=3.986004418e14, omega=7.292115e-5)
GRS80_BY_J2 = dict(a=6378137.0, j2=1.08263e-3, gm=3.986005e14, omega=7.292115e-5)
ELLIPSOIDS = {
    "WGS84": "WGS84",
    "GRS80": "GRS80",
    "Mars": ellipsofield.Ellipsoid(**MARS),
    "near sphere": ellipsofield.Ellipsoid(**NEAR_SPHERE),
}


@pytest.fixture(scope="module")
def inputs():
    h, lat, lon = random_points(600, 26)
    return h, lat, lon


class TestEllipsoidKeyword:
    @pytest.mark.parametrize("constants, named", [
        (dict(MARS, a=0.0), "semi-major axis"),
        (dict(MARS, a=np.inf), "semi-major axis"),
        (dict(MARS, f=1.0), "flattening"),
        (dict(MARS, f=-0.01), "flattening"),
        (dict(MARS, gm=0.0), "GM"),
        (dict(MARS, omega=np.nan), "rotation rate"),
        (dict(GRS80_BY_J2, j2=0.5), "J2"),
        (dict(MARS, gm_without_atmosphere=-1.0), "without the atmosphere"),
        (dict(MARS, precessing_rotation_rate_base=0.0), "precessing"),
    ])
    def test_a_refused_constant_is_named(self, constants, named):
        with pytest.raises(ValueError, match=named):
            ellipsofield.Ellipsoid(**constants)

    @pytest.mark.parametrize("constants", [
        dict(a=6378137.0, gm=3.986005e14, omega=7.292115e-5),
        dict(GRS80_BY_J2, f=0.003),
    ])
    def test_one_of_f_and_j2(self, constants):
        with pytest.raises(TypeError, match="one of f and j2"):
            ellipsofield.Ellipsoid(**constants)

    @pytest.mark.parametrize("ellipsoid, error", [
        ("Mars", ValueError), ("wgs84", ValueError), (6378137.0, TypeError),
    ])
    def test_only_the_presets_by_name(self, ellipsoid, error):
        with pytest.raises(error, match="ellipsoid must be"):
            ellipsofield.normal_gravity(0.0, 45.0, ellipsoid=ellipsoid)

    def test_grs80_by_name_is_grs80_by_its_constants(self, inputs):
        h, lat, lon = inputs
        by_j2 = ellipsofield.Ellipsoid(**GRS80_BY_J2)
        assert 1 / by_j2.f == pytest.approx(298.257222101, abs=5e-10)
        for method in ("taylor", "close", "exact"):
            assert same_bits(
                ellipsofield.normal_gravity(h, lat, lon, method=method, ellipsoid="GRS80",
                                            action="none"),
                ellipsofield.normal_gravity(h, lat, lon, method=method, ellipsoid=by_j2,
                                            action="none"))

    @pytest.mark.parametrize("name", ["GRS80", "Mars", "near sphere"])
    def test_another_ellipsoid_changes_every_method(self, name):
        for method in ("taylor", "close", "exact"):
            wgs84 = ellipsofield.normal_gravity(5000.0, 30.0, method=method)
            other = ellipsofield.normal_gravity(5000.0, 30.0, method=method,
                                                ellipsoid=ELLIPSOIDS[name])
            assert other != wgs84

    @pytest.mark.parametrize("name", ELLIPSOIDS)
    def test_arrays_give_the_one_point_bits(self, name, inputs):
        h, lat, lon = (x[30:130] for x in inputs)  # past the NaNs, whose sign may differ
        for method in ("taylor", "close", "exact"):
            gravity = ellipsofield.NormalGravity(method, ellipsoid=ELLIPSOIDS[name], action="none")
            points = [gravity(float(a), float(b), float(c)) for a, b, c in zip(h, lat, lon)]
            assert same_bits(gravity(h, lat, lon, workers=3), points)

    def test_wgs84_only_settings_need_their_constant(self):
        with pytest.raises(ValueError, match="GM without the atmosphere"):
            ellipsofield.NormalGravity(atmosphere=False, ellipsoid="GRS80")
        with pytest.raises(ValueError, match="precessing"):
            ellipsofield.NormalGravity(precessing_date="2005-07-04", ellipsoid=ELLIPSOIDS["Mars"])
        given = ellipsofield.Ellipsoid(**MARS, gm_without_atmosphere=MARS["gm"])
        assert same_bits(
            ellipsofield.normal_gravity([0.0, 7e3], 12.0, method="close", atmosphere=False,
                                        ellipsoid=given),
            ellipsofield.normal_gravity([0.0, 7e3], 12.0, method="close",
                                        ellipsoid=ELLIPSOIDS["Mars"]))

    def test_an_evaluator_with_its_ellipsoid_pickles(self):
        gravity = ellipsofield.NormalGravity("close", ellipsoid=ELLIPSOIDS["Mars"])
        copy = pickle.loads(pickle.dumps(gravity))
        assert copy.settings["ellipsoid"] == ELLIPSOIDS["Mars"]
        assert same_bits(copy(1000.0, -20.0, 5.0), gravity(1000.0, -20.0, 5.0))


class TestEllipsoidIsAValue:
    # An evaluator keeps its ellipsoid, and the cache of evaluators is keyed by it: one changed
    # after it was made (its flattening the one J2 gave for the old GM) would be used silently.
    @pytest.mark.parametrize("name", ["a", "f", "gm", "omega", "gm_without_atmosphere",
                                      "precessing_rotation_rate_base"])
    def test_it_cannot_be_changed(self, name):
        grs80 = ellipsofield.Ellipsoid(**GRS80_BY_J2)
        before = ellipsofield.normal_gravity(0.0, 45.0, ellipsoid=grs80)
        with pytest.raises(AttributeError):
            setattr(grs80, name, 1.0)
        with pytest.raises(AttributeError):
            delattr(grs80, name)
        assert grs80 == ellipsofield.Ellipsoid(**GRS80_BY_J2)
        assert same_bits(ellipsofield.normal_gravity(0.0, 45.0, ellipsoid=grs80), before)

    @pytest.mark.parametrize("constants", [
        MARS, GRS80_BY_J2,
        dict(MARS, gm_without_atmosphere=4.2828e13, precessing_rotation_rate_base=7.08e-5)])
    def test_its_repr_makes_an_equal_one_of_the_same_hash(self, constants):
        ellipsoid = ellipsofield.Ellipsoid(**constants)
        again = eval(repr(ellipsoid), {"Ellipsoid": ellipsofield.Ellipsoid})
        assert again == ellipsoid and hash(again) == hash(ellipsoid)
        assert {ellipsoid: 1}[again] == 1
        other = dict(constants, omega=constants["omega"] * 1.5)
        assert ellipsofield.Ellipsoid(**other) != ellipsoid


class TestVector:
    @pytest.mark.parametrize("name", ELLIPSOIDS)
    def test_local_magnitude_is_the_exact_magnitude(self, name, inputs):
        h, lat, lon = inputs
        for units, ulps in (("metric", 0), ("english", 2)):
            keywords = dict(units=units, ellipsoid=ELLIPSOIDS[name], action="none")
            vector = ellipsofield.normal_gravity_vector(h, lat, lon, **keywords)
            magnitude = ellipsofield.normal_gravity(h, lat, lon, **keywords)
            north, east, down = vector[:, 0], vector[:, 1], vector[:, 2]
            local = np.sqrt(north * north + down * down)
            finite = np.isfinite(magnitude)
            apart = np.abs(local.view(np.int64) - magnitude.view(np.int64))
            assert np.all(apart[finite] <= ulps)
            assert np.array_equal(np.isnan(local), np.isnan(magnitude))
            assert np.all(east == 0.0)

    def test_earth_centred_is_the_local_vector_turned(self):
        rng = np.random.default_rng(7)
        h = rng.uniform(-1e3, 1e6, 500)
        lat = rng.uniform(-90.0, 90.0, 500)
        lon = rng.uniform(-180.0, 180.0, 500)
        ned = ellipsofield.normal_gravity_vector(h, lat, lon, ellipsoid="GRS80", action="none")
        ecef = ellipsofield.normal_gravity_vector(h, lat, lon, frame="ecef", ellipsoid="GRS80",
                                                  action="none")
        phi, lam = np.radians(lat), np.radians(lon)
        north, down = ned[:, 0], ned[:, 2]
        equatorial = -(np.sin(phi) * north + np.cos(phi) * down)
        expected = np.stack([np.cos(lam) * equatorial, np.sin(lam) * equatorial,
                             np.cos(phi) * north - np.sin(phi) * down], axis=-1)
        size = np.linalg.norm(ned, axis=-1, keepdims=True)
        assert np.all(np.abs(ecef - expected) <= 1e-15 * size)

    @pytest.mark.parametrize("given, wrapped", [
        ((100.0, 10.0), (80.0, -170.0)),    # over the north pole
        ((-135.0, -60.0), (-45.0, 120.0)),  # over the south pole
        ((30.0, 400.0), (30.0, 40.0)),
    ])
    def test_the_turn_is_at_the_wrapped_angles(self, given, wrapped):
        for frame in ("ned", "ecef"):
            a = ellipsofield.normal_gravity_vector(3e3, *given, frame=frame, action="none")
            b = ellipsofield.normal_gravity_vector(3e3, *wrapped, frame=frame, action="none")
            assert np.all(np.abs(a - b) <= 1e-14 * np.linalg.norm(b))

    def test_shapes_broadcast_with_a_last_axis_of_three(self):
        assert ellipsofield.normal_gravity_vector(0.0, 45.0).shape == (3,)
        grid = ellipsofield.normal_gravity_vector(np.zeros((4, 1)), np.linspace(-90, 90, 5),
                                                  frame="ecef")
        assert grid.shape == (4, 5, 3)
        assert same_bits(grid[2, 3], ellipsofield.normal_gravity_vector(0.0, 45.0, frame="ecef"))

    @pytest.mark.parametrize("keywords, error, text", [
        (dict(method="close"), ValueError, "exact method"),
        (dict(method="taylor"), ValueError, "exact method"),
        (dict(frame="enu"), ValueError, "frame must be"),
        (dict(frame=None), TypeError, "frame must be"),
        (dict(workers=0), ValueError, "workers must be"),
        (dict(workers=2.0), TypeError, "workers must be"),
    ])
    def test_refused_requests(self, keywords, error, text):
        with pytest.raises(error, match=text):
            ellipsofield.normal_gravity_vector(0.0, 45.0, **keywords)

    def test_the_range_policy_reports_as_for_the_magnitude(self):
        height, latitude = [10.0, -5.0, 0.0], [45.0, 100.0, -200.0]
        reports = []
        for call in (ellipsofield.normal_gravity_vector, ellipsofield.normal_gravity):
            with warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                call(height, latitude)
            reports.append([str(w.message) for w in caught])
        assert reports[0] == reports[1] and len(reports[0]) >= 2
        errors = []
        for call in (ellipsofield.normal_gravity_vector, ellipsofield.normal_gravity):
            with pytest.raises(ValueError, match=r"at index 1") as raised:
                call(height, latitude, action="error")
            errors.append(str(raised.value))
        assert errors[0] == errors[1]

    def test_masked_inputs_mask_every_component(self):
        height = np.ma.masked_array([0.0, 1e4, 2e4], mask=[False, True, False])
        vector = ellipsofield.normal_gravity_vector(height, 45.0)
        assert np.array_equal(np.ma.getmaskarray(vector),
                              [[False] * 3, [True] * 3, [False] * 3])
        assert same_bits(vector[2].data, ellipsofield.normal_gravity_vector(2e4, 45.0))

    def test_xarray_gives_a_component_dimension(self):
        xr = optional_module("xarray", "python3-xarray")
        height = xr.DataArray([0.0, 1e4, 2e4], dims="time", coords={"time": [10, 20, 30]})
        latitude = xr.DataArray([10.0, 45.0], dims="track")
        vector = ellipsofield.normal_gravity_vector(height, latitude, frame="ecef",
                                                    units="english")
        assert vector.dims == ("time", "track", "component")
        assert list(vector["component"].values) == ["x", "y", "z"]
        assert list(vector["time"].values) == [10, 20, 30]
        assert vector.attrs["units"] == "ft s-2"
        assert same_bits(vector.values, ellipsofield.normal_gravity_vector(
            height.values[:, None], latitude.values, frame="ecef", units="english"))

    def test_a_dataarray_over_dask_stays_lazy(self):
        xr = optional_module("xarray", "python3-xarray")
        da = optional_module("dask.array", "python3-dask")
        heights = np.array([0.0, 1e4, 2e4, 3e4])
        vector = ellipsofield.normal_gravity_vector(
            xr.DataArray(da.from_array(heights, chunks=2), dims="t"), 45.0)
        assert isinstance(vector.data, da.Array)
        assert same_bits(vector.compute().values,
                         ellipsofield.normal_gravity_vector(heights, 45.0))

    @pytest.mark.parametrize("n", [4097, 100_003])  # neither a multiple of the pieces
    def test_the_bits_do_not_depend_on_the_workers(self, n):
        h, lat, lon = random_points(n, 23)
        for frame in ("ned", "ecef"):
            one = ellipsofield.normal_gravity_vector(h, lat, lon, frame=frame, action="none")
            for workers in (3, 8, -1):
                assert same_bits(ellipsofield.normal_gravity_vector(
                    h, lat, lon, frame=frame, action="none", workers=workers), one)
            # Each row is its element's own vector, wherever its piece began.
            for k in (0, 4095, 4096, n - 1):
                assert same_bits(one[k], ellipsofield.normal_gravity_vector(
                    h[k], lat[k], lon[k], frame=frame, action="none"))
