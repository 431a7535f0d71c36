"""normal_gravity and normal_gravity_vector: the evaluator of the settings, kept, called once."""
from typing import Any, Optional, Union

import numpy as np
import numpy.typing as npt

from . import _core, _dispatch
from ._cache import evaluator as _evaluator
from ._ellipsoid import Ellipsoid
from ._quantities import VECTORS
from ._public import plain_signature, public


@public
@plain_signature
def normal_gravity(height: npt.ArrayLike, latitude: npt.ArrayLike,
                   longitude: Optional[npt.ArrayLike] = None, *, method: str = "exact",
                   units: str = "metric", atmosphere: bool = True, precessing_date: object = None,
                   centrifugal: bool = True, ellipsoid: Union[str, Ellipsoid] = "WGS84",
                   action: str = "warning", out: Optional[Any] = None, workers: int = 1) -> Any:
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


@public
@plain_signature
def normal_gravity_vector(height: npt.ArrayLike, latitude: npt.ArrayLike,
                          longitude: Optional[npt.ArrayLike] = None, *, frame: str = "ned",
                          method: str = "exact", units: str = "metric", atmosphere: bool = True,
                          precessing_date: object = None, centrifugal: bool = True,
                          ellipsoid: Union[str, Ellipsoid] = "WGS84", action: str = "warning",
                          workers: int = 1) -> Any:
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
    vector : ndarray, DataArray, dask array or DataFrame
        The inputs' broadcast shape with a last axis of 3, in the frame's order; masked where
        an input is masked. For a DataArray among the inputs, a DataArray with the inputs'
        dimensions and coordinates and a last dimension ``component`` whose coordinate names
        the components (``"north"``, ``"east"``, ``"down"`` or ``"x"``, ``"y"``, ``"z"``), and
        the attribute ``units``. For a dask array among them, a lazy dask array with the
        inputs' chunks and the last axis in one chunk of 3. For a Series among them, a
        DataFrame with the Series' index and a column per component, named as above.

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
    if frame not in VECTORS:
        raise ValueError("frame must be \"ned\" or \"ecef\", not %r" % frame)
    if evaluator.settings["method"] != "exact":
        # The compiled call refuses another method with the message that names the exact one.
        _core.evaluate_vector(evaluator, np.empty(0), np.empty(0), None, np.empty((0, 3)),
                              frame == "ecef", 1)
    inputs = (height, latitude) if longitude is None else (height, latitude, longitude)
    return _dispatch.evaluate(VECTORS[frame], evaluator, inputs, None, workers)
