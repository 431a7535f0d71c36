"""Normal gravity: the Taylor series, the close approximation and the exact formulas.

For WGS 84 (the default) the values are those of the ellipsofield block, bit for bit, for
numbers, NumPy arrays (masked ones included), xarray DataArrays, dask arrays and pandas Series;
GRS 80 or any other level ellipsoid may be given instead (:class:`Ellipsoid`), and the exact
method also gives the gravity vector (:func:`normal_gravity_vector`). The block's range policy
comes along as ``action``: ``"warning"`` by default, as the runner's.

>>> import numpy as np
>>> import ellipsofield
>>> print(ellipsofield.normal_gravity(10000.0, 45.0))
9.775414188231906
>>> gravity = ellipsofield.NormalGravity(method="close")
>>> print(gravity(np.array([0.0, 10000.0]), 45.0))
[9.80619777 9.77541419]
"""
import datetime as _datetime
import functools as _functools
import math as _math
import numbers as _numbers
import os as _os
import re as _re
import sys as _sys
import warnings as _warnings

import numpy as _np

from . import _core

__version__ = _core.__version__
__all__ = ["Ellipsoid", "NormalGravity", "normal_gravity", "normal_gravity_vector",
           "__version__"]

# The units of the result, as the attribute of an xarray result gives them.
_RESULT_UNITS = {"metric": "m s-2", "english": "ft s-2"}
_ISO_DATE = _re.compile(r"(\d{4})-(\d{2})-(\d{2})")
_INPUT_NAMES = ("height", "latitude", "longitude")


def _precessing_date(value):
    """The date as the compiled settings take it: None, a naive datetime.date or datetime, or a
    (year, month, day) tuple."""
    if isinstance(value, str):
        match = _ISO_DATE.fullmatch(value)
        if match is None:
            raise ValueError("precessing_date %r is not an ISO date YYYY-MM-DD" % value)
        return tuple(int(part) for part in match.groups())
    if isinstance(value, _np.datetime64):
        if _np.isnat(value):
            raise ValueError("precessing_date is NaT, not a date")
        unit = _np.datetime_data(value.dtype)[0]
        coarse = unit in ("Y", "M", "W", "D")
        moment = value.astype("datetime64[D]" if coarse else "datetime64[us]").item()
        if not isinstance(moment, _datetime.date):
            raise ValueError("precessing_date %s lies beyond the years 1 to 9999" % value)
        return moment
    if isinstance(value, _datetime.datetime) and value.utcoffset() is not None:
        return value.astimezone(_datetime.timezone.utc).replace(tzinfo=None)
    return value


def _worker_count(workers):
    if isinstance(workers, bool) or not isinstance(workers, _numbers.Integral):
        raise TypeError("workers must be an int, not %s" % type(workers).__name__)
    if workers == -1:
        return len(_os.sched_getaffinity(0))
    if workers < 1:
        raise ValueError("workers must be at least 1, or -1 for every core, not %d" % workers)
    return int(min(workers, 4096))


# What the machine holds, the bound of a result worth trying to allocate.
_MACHINE_MEMORY = _os.sysconf("SC_PHYS_PAGES") * _os.sysconf("SC_PAGE_SIZE")
# Inputs of these types need none of the array libraries' dispatch.
_PLAIN_TYPES = frozenset([_np.ndarray, float, int, _np.float64, type(None)])


def _allocate(shape):
    """An uninitialised float64 array of the shape; MemoryError, before any work, for one the
    machine cannot hold."""
    size = 8 * _math.prod(shape)
    if size > _MACHINE_MEMORY:
        raise MemoryError("the result, of shape %s, takes %.4g GB: more than this machine's "
                          "%.4g GB" % (shape, size / 1e9, _MACHINE_MEMORY / 1e9))
    try:
        return _np.empty(shape)
    except ValueError as error:  # "array is too big"
        raise MemoryError("the result, of shape %s, cannot be allocated" % (shape,)) from error


def _as_doubles(value, name):
    """The input as an aligned float64 array of its own shape: a float64 array as it is, any
    other real dtype converted (the input's size, never the broadcast's)."""
    if isinstance(value, _np.ndarray) and value.dtype == _np.float64 and value.flags.aligned:
        return value
    array = _np.asarray(value)
    kind = array.dtype.kind
    if kind in "fiu":
        return array.astype(_np.float64)
    if kind == "O" and all(type(x) is int for x in array.flat):
        # Integers beyond int64: float() raises OverflowError beyond a double's range.
        return _np.array([float(x) for x in array.flat], dtype=_np.float64).reshape(array.shape)
    raise TypeError("%s must be real numbers, not %s" % (name, array.dtype))


def _unmasked_doubles(inputs):
    """The inputs as _as_doubles makes them, with the masks of the masked arrays among them; a
    masked element is NaN, which no range check reports."""
    masks = [_np.ma.getmaskarray(x) for x in inputs if isinstance(x, _np.ma.MaskedArray)]
    if not masks:
        return [_as_doubles(x, name) for x, name in zip(inputs, _INPUT_NAMES)], masks
    arrays = [_as_doubles(_np.ma.getdata(x), name) for x, name in zip(inputs, _INPUT_NAMES)]
    for k, x in enumerate(inputs):
        if isinstance(x, _np.ma.MaskedArray) and x.mask is not _np.ma.nomask:
            arrays[k] = _np.where(_np.ma.getmaskarray(x), _np.nan, arrays[k])
    return arrays, masks


def _combined_mask(masks, shape):
    """Where any of the masks holds, over the broadcast shape; None for no masks."""
    return _np.logical_or.reduce([_np.broadcast_to(m, shape) for m in masks]) if masks else None


def _same_layout(a, b):
    return (a.__array_interface__["data"][0] == b.__array_interface__["data"][0]
            and a.strides == b.strides)


def _caller_stacklevel():
    """The stack level of the first frame outside this file, for warnings."""
    frame, level = _sys._getframe(1), 1
    while frame is not None and frame.f_code.co_filename == __file__:
        frame, level = frame.f_back, level + 1
    return level


def _index_text(flat, shape, origin):
    index = tuple(int(i) for i in _np.unravel_index(flat, shape))
    if origin is not None:
        index = tuple(i + o for i, o in zip(index, origin))
    return str(index[0]) if len(index) == 1 else str(index)


def _raise_first_error(events, shape, origin):
    # The first element reported; of its events, the last the block's checks make, whose
    # error status is the one the block ends its step with.
    kind, _, first, _, text = min((e for e in events if e[4] is not None),
                                  key=lambda e: (e[2], -e[0]))
    if not shape:
        raise ValueError(text)
    raise ValueError("%s (at index %s)" % (text, _index_text(first, shape, origin)))


def _warn(events, shape, origin, size):
    level = _caller_stacklevel()
    for _, count, first, text, _ in events:
        if shape:
            text = "%s (%d of %d elements, the first at index %s)" % (
                text, count, size, _index_text(first, shape, origin))
        _warnings.warn(text, RuntimeWarning, stacklevel=level)


def _numpy_call(evaluator, inputs, out, workers, origin=None):
    """The call on NumPy inputs (or anything NumPy takes), broadcast in place: no broadcast copy.
    `origin` places a chunk's indices in its whole array, for the messages."""
    workers = _worker_count(workers)
    arrays, masks = _unmasked_doubles(inputs)
    shape = _np.broadcast_shapes(*(a.shape for a in arrays))

    target = None
    if out is not None:
        if not isinstance(out, _np.ndarray):
            raise TypeError("out must be a numpy.ndarray, not %s" % type(out).__name__)
        data = _np.ma.getdata(out)
        if data.dtype != _np.float64:
            raise TypeError("out must have dtype float64, not %s" % data.dtype)
        if data.shape != shape:
            raise ValueError("out has shape %s; the inputs broadcast to %s" % (data.shape, shape))
        if not data.flags.writeable:
            raise ValueError("out is read-only")
        # An input that shares memory with out element for element is read before its element
        # is written; any other overlap goes through a fresh array.
        overlaps = any(_np.may_share_memory(data, a) and not _same_layout(data, v)
                       for a in arrays for v in [_np.broadcast_to(a, shape)])
        target = data if data.flags.aligned and not overlaps else None
    result = _allocate(shape) if target is None else target
    height, latitude = arrays[:2]
    longitude = arrays[2] if len(arrays) == 3 else None

    action = evaluator._action
    if action == "error":
        events = _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                                _core.PASS_TALLY)
        if any(e[4] is not None for e in events):
            _raise_first_error(events, shape, origin)
        _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                       _core.PASS_COMPUTE)
    elif action == "warning":
        events = _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                                _core.PASS_TALLY_AND_COMPUTE)
        _warn(events, shape, origin, result.size)
    else:
        _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                       _core.PASS_COMPUTE)

    mask = _combined_mask(masks, shape)
    if out is not None:
        if result is not _np.ma.getdata(out):
            _np.copyto(_np.ma.getdata(out), result)
        if mask is None:
            return out
        if isinstance(out, _np.ma.MaskedArray):
            out.mask = mask
            return out
        return _np.ma.masked_array(out, mask=mask)
    if mask is not None:
        return _np.ma.masked_array(result, mask=mask)[()]
    return result[()]


def _instance_of(value, module, name):
    loaded = _sys.modules.get(module)
    return loaded is not None and isinstance(value, getattr(loaded, name))


def _block_origin(block_info, ndim):
    """Where a dask chunk of the output starts in the whole array, over its first `ndim`
    dimensions: those of the inputs."""
    if block_info is None or None not in block_info:
        return None
    return tuple(start for start, _ in block_info[None]["array-location"][:ndim])


def _dask_block(*blocks, evaluator, workers, block_info=None):
    return _numpy_call(evaluator, blocks, None, workers,
                       _block_origin(block_info, blocks[0].ndim))


def _dask_broadcast(inputs):
    """The inputs as dask arrays of one shape and one chunking, so that each output chunk meets
    one chunk of each input."""
    da = _sys.modules["dask.array"]
    arrays = [x if isinstance(x, da.Array) else da.asarray(_as_doubles(x, name))
              for x, name in zip(inputs, _INPUT_NAMES)]
    # Broadcast as NumPy does, the dimensions aligned from the last, and the chunks made to
    # match.
    ndim = max(a.ndim for a in arrays)
    arrays = [a[(None,) * (ndim - a.ndim)] for a in arrays]
    index = tuple(range(ndim))
    _, arrays = da.core.unify_chunks(*[part for a in arrays for part in (a, index)])
    shape = _np.broadcast_shapes(*(a.shape for a in arrays))
    chunks = tuple(next((a.chunks[d] for a in arrays if a.shape[d] == shape[d]), (shape[d],))
                   for d in range(ndim))
    return [da.broadcast_to(a, shape, chunks=chunks) for a in arrays]


def _dask_call(evaluator, inputs, workers):
    """A lazy dask array: each chunk is computed on its own when the result is."""
    da = _sys.modules["dask.array"]
    _worker_count(workers)  # refused now, not when the result is computed
    arrays = _dask_broadcast(inputs)
    return da.map_blocks(_dask_block, *arrays, dtype=_np.float64,
                         meta=_np.empty((0,) * arrays[0].ndim), evaluator=evaluator,
                         workers=workers, name="normal_gravity")


def _array_call(evaluator, inputs, workers):
    """NumPy or dask inputs, as xarray hands them over."""
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        return _dask_call(evaluator, inputs, workers)
    return _numpy_call(evaluator, inputs, None, workers)


def _xarray_call(evaluator, inputs, out, workers):
    """A DataArray, broadcast by dimension name, with the inputs' coordinates."""
    if out is not None:
        raise TypeError("out cannot be given with xarray inputs")
    xr = _sys.modules["xarray"]
    result = xr.apply_ufunc(lambda *arrays: _array_call(evaluator, arrays, workers), *inputs,
                            dask="allowed", keep_attrs=False)
    result.name = "normal_gravity"
    result.attrs["units"] = _RESULT_UNITS[evaluator.settings["units"]]
    return result


def _pandas_call(evaluator, inputs, out, workers):
    """A Series with the inputs' index, which the Series among them must share."""
    pd = _sys.modules["pandas"]
    series = [x for x in inputs if isinstance(x, pd.Series)]
    index = series[0].index
    if any(not s.index.equals(index) for s in series[1:]):
        raise ValueError("the Series given must share one index")
    values = [x.to_numpy() if isinstance(x, pd.Series) else x for x in inputs]
    result = _numpy_call(evaluator, values, out, workers)
    return pd.Series(result, index=index, name="normal_gravity")


def _call(evaluator, height, latitude, longitude, out, workers):
    inputs = (height, latitude) if longitude is None else (height, latitude, longitude)
    if _PLAIN_TYPES.issuperset(map(type, inputs)):
        return _numpy_call(evaluator, inputs, out, workers)
    if any(_instance_of(x, "xarray", "DataArray") for x in inputs):
        return _xarray_call(evaluator, inputs, out, workers)
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        if out is not None:
            raise TypeError("out cannot be given with dask inputs")
        return _dask_call(evaluator, inputs, workers)
    if any(_instance_of(x, "pandas", "Series") for x in inputs):
        return _pandas_call(evaluator, inputs, out, workers)
    return _numpy_call(evaluator, inputs, out, workers)


class Ellipsoid:
    """A level ellipsoid of one's own, by its four defining constants.

    Parameters
    ----------
    a : float
        Semi-major axis, m; finite and greater than 0.
    f : float, optional
        Flattening, 0 or more and less than 1. Give ``f`` or ``j2``, not both.
    gm : float
        Mass constant GM, m³/s²; finite and greater than 0.
    omega : float
        Rotation rate, rad/s; finite (only ω² enters, so its sign does not matter).
    j2 : float, optional
        The dynamical form factor J2 instead of ``f``; the flattening is the one that gives it.
    gm_without_atmosphere : float, optional
        GM without the atmosphere, m³/s², which ``atmosphere=False`` reads; without it that
        setting is refused for this ellipsoid.
    precessing_rotation_rate_base : float, optional
        The base rate ω* of a precessing frame, rad/s, which ``precessing_date`` reads (the rate
        is then ω* + 7.086e-12 + 4.3e-15 T rad/s, T in Julian centuries from J2000.0); without
        it a precessing date is refused for this ellipsoid.

    Raises
    ------
    ValueError
        Naming the constant refused.

    Notes
    -----
    The other constants (b, E, e², e′², m, q0, γe, γp, k, J2) are derived from the four when an
    evaluator is made. ``"WGS84"`` and ``"GRS80"`` are given by name; only ``"WGS84"`` gives the
    block's bits, which come from its published derived constants rather than a derivation.

    Examples
    --------
    >>> import ellipsofield
    >>> mars = ellipsofield.Ellipsoid(a=3396190.0, f=1 / 169.8944, gm=4.282837e13,
    ...                               omega=7.088218e-5)
    >>> print(ellipsofield.normal_gravity(0.0, 45.0, ellipsoid=mars))
    3.719844768090176
    >>> grs80 = ellipsofield.Ellipsoid(a=6378137.0, j2=1.08263e-3, gm=3.986005e14,
    ...                                omega=7.292115e-5)
    >>> print(round(1 / grs80.f, 9))
    298.257222101
    """

    __slots__ = ("a", "f", "gm", "omega", "gm_without_atmosphere",
                 "precessing_rotation_rate_base")
    # What the compiled settings look for to take an object as an ellipsoid.
    _ellipsofield_ellipsoid = True

    def __init__(self, a, f=None, gm=None, omega=None, *, j2=None, gm_without_atmosphere=None,
                 precessing_rotation_rate_base=None):
        if gm is None or omega is None:
            raise TypeError("an Ellipsoid needs a, f or j2, gm and omega")
        self.a = float(a)
        self.gm = float(gm)
        self.omega = float(omega)
        self.gm_without_atmosphere = (None if gm_without_atmosphere is None
                                      else float(gm_without_atmosphere))
        self.precessing_rotation_rate_base = (None if precessing_rotation_rate_base is None
                                              else float(precessing_rotation_rate_base))
        #: The flattening, as given or as J2 gives it.
        self.f = _core.checked_flattening(
            self.a, None if f is None else float(f), None if j2 is None else float(j2),
            self.gm, self.omega, self.gm_without_atmosphere, self.precessing_rotation_rate_base)

    def _key(self):
        return (self.a, self.f, self.gm, self.omega, self.gm_without_atmosphere,
                self.precessing_rotation_rate_base)

    def __eq__(self, other):
        return isinstance(other, Ellipsoid) and self._key() == other._key()

    def __hash__(self):
        return hash(self._key())

    def __repr__(self):
        text = "Ellipsoid(a=%r, f=%r, gm=%r, omega=%r" % (self.a, self.f, self.gm, self.omega)
        if self.gm_without_atmosphere is not None:
            text += ", gm_without_atmosphere=%r" % self.gm_without_atmosphere
        if self.precessing_rotation_rate_base is not None:
            text += ", precessing_rotation_rate_base=%r" % self.precessing_rotation_rate_base
        return text + ")"

    def __reduce__(self):
        return _rebuild_ellipsoid, (self._key(),)


def _rebuild_ellipsoid(key):
    a, f, gm, omega, gm_without_atmosphere, precessing = key
    return Ellipsoid(a, f, gm, omega, gm_without_atmosphere=gm_without_atmosphere,
                     precessing_rotation_rate_base=precessing)


def _rebuild(settings):
    return NormalGravity(**settings)


class NormalGravity(_core.Evaluator):
    """An evaluator of normal gravity for one set of settings, checked once.

    Parameters
    ----------
    method : {"exact", "close", "taylor"}, optional
        ``"exact"`` (the default) has no height limit and is within 2e-12 of GeographicLib to
        10,000 km; ``"close"`` (the close approximation) and ``"taylor"`` (the second-order
        Taylor series in height) are meant for heights from 0 to 20000 m (65616.7979 ft), above
        which the range policy reports them. ``"taylor"`` reads no longitude.
    units : {"metric", "english"}, optional
        Heights in m and gravity in m/s², or heights in ft and gravity in ft/s².
    atmosphere : bool, optional
        False leaves the mass of the atmosphere out of GM.
    precessing_date : date-like, optional
        None (the default) for the fixed WGS 84 rotation rate, or the date of a precessing
        reference frame's rotation rate: a ``datetime.date``; a ``datetime.datetime``, whose
        time of day enters as the day's fraction (a time-zone-aware one taken in UTC); a
        ``numpy.datetime64``; an ISO ``"YYYY-MM-DD"`` string; or ``(year, month, day)``, the day
        with a fraction if need be. The year must be 2000 or later.
    centrifugal : bool, optional
        False leaves the centrifugal terms out of ``"close"`` and ``"exact"``.
    ellipsoid : {"WGS84", "GRS80"} or Ellipsoid, optional
        The level ellipsoid; ``"WGS84"`` (the default) gives the block's values bit for bit.
        Another ellipsoid refuses ``atmosphere=False`` and ``precessing_date`` unless it was
        given the constant they read (see :class:`Ellipsoid`).
    action : {"warning", "none", "error"}, optional
        The block's range policy for negative heights, latitudes beyond ±90° (wrapped over the
        pole, the longitude turned by 180°), longitudes beyond ±180° (wrapped) and, for
        ``"close"`` and ``"taylor"``, heights above 20000 m. ``"warning"``: one
        ``RuntimeWarning`` per kind of event and call, with the block's text, the number of
        elements and the first index. ``"error"``: ``ValueError`` with the block's text and the
        first index, nothing written. ``"none"``: silence. The values are the same in every
        case that computes.

    Raises
    ------
    ValueError
        With the block's message, for a setting the block refuses.
    TypeError
        For a setting of the wrong type.

    See Also
    --------
    normal_gravity : the same in one call.

    Notes
    -----
    Calling the evaluator is what :func:`normal_gravity` does, without reading the settings
    again; a call on numbers is answered without leaving compiled code. An evaluator may be
    shared by threads and is pickled by its settings, so dask.distributed can send it.

    Examples
    --------
    >>> import datetime
    >>> import ellipsofield
    >>> exact = ellipsofield.NormalGravity(precessing_date=datetime.date(2005, 7, 4))
    >>> print(exact(10000.0, 45.0, 10.0))
    9.775414186199919
    >>> taylor = ellipsofield.NormalGravity("taylor", units="english", action="error")
    >>> taylor(70000.0, 45.0)
    Traceback (most recent call last):
    ...
    ValueError: Height is greater than 20000 meters (65616.7979 feet).
    """

    __slots__ = ("settings", "_action")

    def __init__(self, method="exact", *, units="metric", atmosphere=True, precessing_date=None,
                 centrifugal=True, ellipsoid="WGS84", action="warning"):
        _core.configure(self, method, units, atmosphere, _precessing_date(precessing_date),
                        centrifugal, ellipsoid, action)
        #: The settings as given, a dict of the keywords.
        self.settings = dict(method=method, units=units, atmosphere=atmosphere,
                             precessing_date=precessing_date, centrifugal=centrifugal,
                             ellipsoid=ellipsoid, action=action)
        self._action = action

    def __call__(self, height, latitude, longitude=None, *, out=None, workers=1):
        """Normal gravity at the points.

        Parameters
        ----------
        height : array_like
            Height above the ellipsoid, m (ft with ``units="english"``).
        latitude : array_like
            Geodetic latitude, degrees.
        longitude : array_like, optional
            Longitude, degrees; None (the default) is longitude 0. Normal gravity does not
            depend on it, but the range policy reports longitudes beyond ±180°; the Taylor
            series does not read it.
        out : ndarray, optional
            A float64 array of the broadcast shape to write the result into, and return; it
            may be one of the inputs.
        workers : int, optional
            Threads of the call, which take contiguous pieces of the output in turn; -1 is
            every core the process may use. The bits do not depend on it.

        Returns
        -------
        gravity : ndarray, numpy.float64, DataArray, dask array or Series
            m/s² (ft/s² with ``units="english"``), of the inputs' broadcast shape: a
            ``numpy.float64`` for 0-d inputs, a masked array where an input is masked (masked
            where any input is), a DataArray for a DataArray among the inputs (broadcast by
            dimension name, the coordinates kept, the attribute ``units``), a lazy dask array
            for a dask array among them, a Series with its index for a Series.

        Raises
        ------
        ValueError
            With ``action="error"``, at the first element the range policy reports; for shapes
            that do not broadcast, and an ``out`` of another shape.
        TypeError
            For inputs that are not real numbers, an ``out`` that is not float64.
        OverflowError
            For an integer beyond a double's range.
        MemoryError
            For a result the machine cannot hold, before any work.

        Warns
        -----
        RuntimeWarning
            With ``action="warning"``: one per kind of event in the call.

        Notes
        -----
        The inputs are broadcast as NumPy broadcasts, without copying: beyond the result, a
        call takes at most four buffers of 16384 elements (128 KB each) per thread. An input of
        another real dtype than float64 is converted first, at its own size. The GIL is released
        while the values are computed. A dask array's chunks each report their own events,
        with indices in the whole array.

        Examples
        --------
        >>> import numpy as np
        >>> import ellipsofield
        >>> gravity = ellipsofield.NormalGravity()
        >>> print(gravity(np.array([[0.0], [10000.0]]), np.array([0.0, 45.0, 90.0]), workers=2))
        [[9.78032534 9.80619777 9.83218494]
         [9.74951986 9.77541419 9.80142335]]
        >>> import warnings
        >>> with warnings.catch_warnings(record=True) as caught:
        ...     warnings.simplefilter("always")
        ...     values = gravity([-10.0, 20.0, -5.0], 45.0)
        >>> print(caught[0].message)
        Height is less than zero.  Height must be a non-negative number.  (2 of 3 elements, the first at index 0)
        """
        return _call(self, height, latitude, longitude, out, workers)

    def __repr__(self):
        return "NormalGravity(%s)" % ", ".join(
            "%s=%r" % item for item in self.settings.items())

    def __reduce__(self):
        return _rebuild, (self.settings,)


# Defining __call__ above gave the class's call slot to that Python function; a call on plain
# numbers goes back to the compiled one, which hands every other call to the function.
_core.restore_fast_call(NormalGravity)


@_functools.lru_cache(maxsize=16, typed=True)
def _cached_evaluator(method, units, atmosphere, precessing_date, centrifugal, ellipsoid,
                      action):
    return NormalGravity(method, units=units, atmosphere=atmosphere,
                         precessing_date=precessing_date, centrifugal=centrifugal,
                         ellipsoid=ellipsoid, action=action)


def _evaluator(method, units, atmosphere, precessing_date, centrifugal, ellipsoid, action):
    """The evaluator of the settings, kept for settings of exactly the plain types (a cache
    keyed by equality alone would take 1 for True, or a month 7.0 for 7)."""
    plain = (type(method) is str and type(units) is str and type(atmosphere) is bool
             and type(centrifugal) is bool and type(action) is str
             and type(precessing_date) in (type(None), str, _datetime.date, _datetime.datetime)
             and type(ellipsoid) in (str, Ellipsoid))
    if plain:
        return _cached_evaluator(method, units, atmosphere, precessing_date, centrifugal,
                                 ellipsoid, action)
    return NormalGravity(method, units=units, atmosphere=atmosphere,
                         precessing_date=precessing_date, centrifugal=centrifugal,
                         ellipsoid=ellipsoid, action=action)


def normal_gravity(height, latitude, longitude=None, *, method="exact", units="metric",
                   atmosphere=True, precessing_date=None, centrifugal=True, ellipsoid="WGS84",
                   action="warning", out=None, workers=1):
    """Magnitude of normal gravity, m/s² (ft/s² with ``units="english"``).

    Parameters
    ----------
    height : array_like
        Height above the ellipsoid, m (ft with ``units="english"``), 0 or more: a negative
        height is computed and reported by the range policy, as is one above 20000 m for
        ``"close"`` and ``"taylor"``.
    latitude : array_like
        Geodetic latitude, degrees, -90 to 90; beyond, wrapped over the pole (the longitude
        turned by 180°) and reported.
    longitude : array_like, optional
        Longitude, degrees, -180 to 180; beyond, wrapped and reported. None (the default) is
        longitude 0, for every method: normal gravity does not depend on it. The Taylor series
        does not read it.
    method : {"exact", "close", "taylor"}, optional
        ``"exact"`` has no height limit and is within 2e-12 of GeographicLib to 10,000 km;
        ``"close"`` (the close approximation) and ``"taylor"`` (the Taylor series) are meant
        for 0 to 20000 m (65616.7979 ft).
    units : {"metric", "english"}, optional
        Heights in m and gravity in m/s², or heights in ft and gravity in ft/s².
    atmosphere : bool, optional
        False leaves the mass of the atmosphere out of GM.
    precessing_date : date-like, optional
        None, or the date of a precessing frame's rotation rate: ``datetime.date``,
        ``datetime.datetime`` (its time of day as the day's fraction; aware: in UTC),
        ``numpy.datetime64``, ``"YYYY-MM-DD"`` or ``(year, month, day)``; 2000 or later.
    centrifugal : bool, optional
        False leaves the centrifugal terms out of ``"close"`` and ``"exact"``.
    ellipsoid : {"WGS84", "GRS80"} or Ellipsoid, optional
        The level ellipsoid; ``"WGS84"`` (the default) gives the block's values bit for bit.
    action : {"warning", "none", "error"}, optional
        The block's range policy: a ``RuntimeWarning`` per kind of event, a ``ValueError`` at
        the first element, or silence. See :class:`NormalGravity`.
    out : ndarray, optional
        A float64 array of the broadcast shape for the result; may be one of the inputs.
    workers : int, optional
        Threads of the call; -1 is every core. The bits do not depend on it.

    Returns
    -------
    gravity : ndarray, numpy.float64, DataArray, dask array or Series
        Of the inputs' broadcast shape, and of their kind (see :meth:`NormalGravity.__call__`).

    Raises
    ------
    ValueError
        With the block's message for a setting it refuses; with ``action="error"`` at the first
        element reported; for shapes that do not broadcast.
    TypeError
        For an argument of the wrong type or an unknown keyword.
    OverflowError
        For an integer beyond a double's range.
    MemoryError
        For a result the machine cannot hold, before any work.

    Warns
    -----
    RuntimeWarning
        With ``action="warning"``, one per kind of event in the call.

    See Also
    --------
    NormalGravity : the settings checked once, for many calls.

    Examples
    --------
    >>> import numpy as np
    >>> import ellipsofield
    >>> print(ellipsofield.normal_gravity([0.0, 10000.0], 45.0, 10.0, method="exact"))
    [9.80619777 9.77541419]
    >>> print(ellipsofield.normal_gravity(5000.0, 30.0, method="taylor", units="metric"))
    9.777832213795914
    >>> print(ellipsofield.normal_gravity(30000.0, 45.0, method="close", action="none"))
    9.714278695714052
    >>> print(ellipsofield.normal_gravity(0.0, 45.0, ellipsoid="GRS80"))
    9.806199202523127
    """
    evaluator = _evaluator(method, units, atmosphere, precessing_date, centrifugal, ellipsoid,
                           action)
    if out is None and type(workers) is int and workers == 1:
        return evaluator(height, latitude, longitude)
    return evaluator(height, latitude, longitude, out=out, workers=workers)


# The components of the vector in each frame, in the order of its last axis.
_COMPONENTS = {"ned": ("north", "east", "down"), "ecef": ("x", "y", "z")}


def _vector_numpy_call(evaluator, inputs, earth_centred, workers, origin=None):
    """The vector over NumPy inputs: the range policy as the magnitude's, then the rows.
    `origin` places a chunk's indices in its whole array, for the messages."""
    workers = _worker_count(workers)
    arrays, masks = _unmasked_doubles(inputs)
    shape = _np.broadcast_shapes(*(a.shape for a in arrays))
    result = _allocate(shape + (3,))
    views = [_np.broadcast_to(a, shape) for a in arrays]
    if evaluator._action != "none":
        # The magnitude's tally pass reads the inputs in place and writes nothing; it is given
        # the result's first component for the output's shape.
        events = _core.evaluate(evaluator, views[0], views[1],
                                views[2] if len(views) == 3 else None, result[..., 0],
                                workers, _core.PASS_TALLY)
        if evaluator._action == "error" and any(e[4] is not None for e in events):
            _raise_first_error(events, shape, origin)
        if evaluator._action == "warning":
            _warn(events, shape, origin, _math.prod(shape))
    flat = [_np.ascontiguousarray(v).reshape(-1) for v in views]
    _core.evaluate_vector(evaluator, flat[0], flat[1], flat[2] if len(flat) == 3 else None,
                          result.reshape(-1, 3), earth_centred, workers)
    mask = _combined_mask(masks, shape)
    if mask is not None:
        return _np.ma.masked_array(result, mask=_np.repeat(mask[..., None], 3, axis=-1))
    return result


def _vector_dask_block(*blocks, evaluator, earth_centred, workers, block_info=None):
    return _vector_numpy_call(evaluator, blocks, earth_centred, workers,
                              _block_origin(block_info, blocks[0].ndim))


def _vector_dask_call(evaluator, inputs, earth_centred, workers):
    """A lazy dask array of the inputs' chunks and a last axis of the 3 components, in one
    chunk: each chunk is computed on its own when the result is."""
    da = _sys.modules["dask.array"]
    arrays = _dask_broadcast(inputs)
    ndim = arrays[0].ndim
    return da.map_blocks(_vector_dask_block, *arrays, dtype=_np.float64,
                         chunks=arrays[0].chunks + ((3,),), new_axis=ndim,
                         meta=_np.empty((0,) * (ndim + 1)), evaluator=evaluator,
                         earth_centred=earth_centred, workers=workers,
                         name="normal_gravity_vector")


def _vector_array_call(evaluator, inputs, earth_centred, workers):
    """NumPy or dask inputs, as xarray hands them over."""
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        return _vector_dask_call(evaluator, inputs, earth_centred, workers)
    return _vector_numpy_call(evaluator, inputs, earth_centred, workers)


def normal_gravity_vector(height, latitude, longitude=None, *, frame="ned", method="exact",
                          units="metric", atmosphere=True, precessing_date=None,
                          centrifugal=True, ellipsoid="WGS84", action="warning", workers=1):
    """The exact method's normal gravity vector, m/s² (ft/s² with ``units="english"``).

    Parameters
    ----------
    height, latitude, longitude : array_like
        As for :func:`normal_gravity`; longitude None is 0.
    frame : {"ned", "ecef"}, optional
        ``"ned"``: north, east (always 0) and down the geodetic vertical, positive where
        gravity points down. ``"ecef"``: X, Y and Z of the Earth-centred Earth-fixed frame (X
        towards latitude 0° and longitude 0°, Z towards the north pole), turned at the
        (wrapped) geodetic latitude and longitude.
    method : {"exact"}, optional
        Only the exact method gives the vector; another is a ``ValueError`` that says so.
    units, atmosphere, precessing_date, centrifugal, ellipsoid, action
        As for :func:`normal_gravity`. The range policy reports what it reports for the
        magnitude of the exact method.
    workers : int, optional
        Threads of the call, the range policy's pass and the vector's, which take contiguous
        pieces of the output in turn; -1 is every core the process may use. The bits do not
        depend on it.

    Returns
    -------
    vector : ndarray, DataArray or dask array
        The inputs' broadcast shape with a last axis of 3, in the frame's order; masked where
        an input is masked. For a DataArray among the inputs, a DataArray with the inputs'
        dimensions and coordinates and a last dimension ``component`` whose coordinate names
        the components (``"north"``, ``"east"``, ``"down"`` or ``"x"``, ``"y"``, ``"z"``), and
        the attribute ``units``. For a dask array among them, a lazy dask array with the
        inputs' chunks and the last axis in one chunk of 3.

    Raises
    ------
    ValueError
        For a method other than ``"exact"``, a frame other than ``"ned"`` or ``"ecef"``, a
        setting or a ``workers`` refused as :func:`normal_gravity` refuses it, or with
        ``action="error"`` at the first element reported (for a dask array, when the chunk
        that holds it is computed).
    TypeError
        For an argument of the wrong type.

    Notes
    -----
    In m/s² the magnitude of the north and down components, as the exact method forms it, is
    :func:`normal_gravity`'s value bit for bit; in ft/s² within two units in the last place.
    The broadcast inputs are copied once, contiguous, beside the result. The GIL is released
    while the values are computed. A dask array's chunks each report their own events, with
    indices in the whole array.

    Examples
    --------
    >>> import ellipsofield
    >>> print(ellipsofield.normal_gravity_vector(10000.0, 45.0))
    [-8.13519878e-05  0.00000000e+00  9.77541419e+00]
    >>> print(ellipsofield.normal_gravity_vector([0.0, 1e5], 45.0, 30.0, frame="ecef",
    ...                                          ellipsoid="GRS80", workers=2))
    [[-6.00504609 -3.46701498 -6.93402995]
     [-5.819951   -3.36015028 -6.72143923]]
    """
    evaluator = _evaluator(method, units, atmosphere, precessing_date, centrifugal, ellipsoid,
                           action)
    if not isinstance(frame, str):
        raise TypeError("frame must be a str, not %s" % type(frame).__name__)
    if frame not in _COMPONENTS:
        raise ValueError("frame must be \"ned\" or \"ecef\", not %r" % frame)
    earth_centred = frame == "ecef"
    if evaluator.settings["method"] != "exact":
        _core.evaluate_vector(evaluator, _np.empty(0), _np.empty(0), None, _np.empty((0, 3)),
                              earth_centred, 1)
    inputs = (height, latitude) if longitude is None else (height, latitude, longitude)
    _worker_count(workers)  # refused now, not when a dask result is computed
    if any(_instance_of(x, "xarray", "DataArray") for x in inputs):
        xr = _sys.modules["xarray"]
        result = xr.apply_ufunc(
            lambda *arrays: _vector_array_call(evaluator, arrays, earth_centred, workers),
            *inputs, output_core_dims=[["component"]], dask="allowed", keep_attrs=False)
        result = result.assign_coords(component=list(_COMPONENTS[frame]))
        result.name = "normal_gravity_vector"
        result.attrs["units"] = _RESULT_UNITS[evaluator.settings["units"]]
        return result
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        return _vector_dask_call(evaluator, inputs, earth_centred, workers)
    if any(_instance_of(x, "pandas", "Series") for x in inputs):
        inputs = tuple(x.to_numpy() if _instance_of(x, "pandas", "Series") else x
                       for x in inputs)
    return _vector_numpy_call(evaluator, inputs, earth_centred, workers)
