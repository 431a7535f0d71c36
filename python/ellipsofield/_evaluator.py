"""NormalGravity, an evaluator of one set of settings, checked once, over the compiled one."""
from types import MappingProxyType
from typing import Any, Dict, Mapping, Optional, Tuple, Union

import numpy.typing as npt

from . import _core, _dispatch
from ._dates import date_numbers
from ._ellipsoid import Ellipsoid
from ._quantities import MAGNITUDE
from ._public import plain_signature, public


def _date_in_turn(precessing_date: object, method: object, units: object,
                  atmosphere: object) -> Optional[Tuple[float, int, float]]:
    """The date as numbers. A date that cannot be read is refused in its turn among the
    settings, after the method, the units and the atmosphere, as the compiled check takes them:
    those are checked first, with the date left out."""
    try:
        return date_numbers(precessing_date)
    except (TypeError, ValueError, OverflowError):
        try:
            _core.configure(_core.Evaluator(), method, units, atmosphere, None, True, "WGS84",
                            "none")
        except (TypeError, ValueError, OverflowError) as earlier:
            raise earlier from None
        raise


@public
def _rebuild(settings: Dict[str, Any]) -> "NormalGravity":
    return NormalGravity(**settings)


@public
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

    __slots__ = ("_settings", "_action")

    _settings: Mapping[str, Any]
    _action: str

    @plain_signature
    def __init__(self, method: str = "exact", *, units: str = "metric", atmosphere: bool = True,
                 precessing_date: object = None, centrifugal: bool = True,
                 ellipsoid: Union[str, Ellipsoid] = "WGS84", action: str = "warning") -> None:
        _core.configure(self, method, units, atmosphere,
                        _date_in_turn(precessing_date, method, units, atmosphere), centrifugal,
                        ellipsoid, action)
        self._settings = MappingProxyType(
            dict(method=method, units=units, atmosphere=atmosphere,
                 precessing_date=precessing_date, centrifugal=centrifugal, ellipsoid=ellipsoid,
                 action=action))
        self._action = action

    @plain_signature
    def __call__(self, height: npt.ArrayLike, latitude: npt.ArrayLike,
                 longitude: Optional[npt.ArrayLike] = None, *, out: Optional[Any] = None,
                 workers: int = 1) -> Any:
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

        inputs = (height, latitude) if longitude is None else (height, latitude, longitude)
        return _dispatch.evaluate(MAGNITUDE, self, inputs, out, workers)

    @property
    def settings(self) -> Mapping[str, Any]:
        """The settings as given, a read-only mapping of the keywords.

        The evaluator computes with the settings it was made with, and its results describe
        themselves from them (an xarray result's units), so they cannot be changed or replaced.
        """
        return self._settings

    def __repr__(self) -> str:
        return "NormalGravity(%s)" % ", ".join(
            "%s=%r" % item for item in self.settings.items())

    def __reduce__(self) -> Tuple[object, Tuple[Dict[str, Any]]]:
        return _rebuild, (dict(self._settings),)


# Defining __call__ above gave the class's call slot to that Python function; a call on plain
# numbers goes back to the compiled one, which hands every other call to the function.
_core.restore_fast_call(NormalGravity)
