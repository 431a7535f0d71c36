"""Ellipsoid, a level ellipsoid by its four defining constants: immutable, since an evaluator
and the evaluator cache keep it."""
from typing import NoReturn, Optional, Tuple

from . import _core
from ._public import plain_signature, public

# The constants that make an Ellipsoid, in the order of its key and its repr.
_Key = Tuple[float, float, float, float, Optional[float], Optional[float]]


def _optional_float(value: Optional[float]) -> Optional[float]:
    return None if value is None else float(value)


@public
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

    Attributes
    ----------
    a, gm, omega : float
        The semi-major axis (m), GM (m³/s²) and rotation rate (rad/s), as given.
    f : float
        The flattening, as given or as ``j2`` gives it.
    gm_without_atmosphere, precessing_rotation_rate_base : float or None
        As given, or None.

    Raises
    ------
    ValueError
        Naming the constant refused.

    Notes
    -----
    The other constants (b, E, e², e′², m, q0, γe, γp, k, J2) are derived from the four when an
    evaluator is made. ``"WGS84"`` and ``"GRS80"`` are given by name; only ``"WGS84"`` gives the
    block's bits, which come from its published derived constants rather than a derivation.
    An Ellipsoid cannot be changed once made (an evaluator, and the cache of evaluators, keep
    it); it is hashable, equal to another of the same constants, and its repr makes it again.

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

    a: float
    f: float
    gm: float
    omega: float
    gm_without_atmosphere: Optional[float]
    precessing_rotation_rate_base: Optional[float]

    @plain_signature
    def __init__(self, a: float, f: Optional[float] = None, gm: Optional[float] = None,
                 omega: Optional[float] = None, *, j2: Optional[float] = None,
                 gm_without_atmosphere: Optional[float] = None,
                 precessing_rotation_rate_base: Optional[float] = None) -> None:
        if gm is None or omega is None:
            raise TypeError("an Ellipsoid needs a, f or j2, gm and omega")
        a, gm, omega = float(a), float(gm), float(omega)
        gm_without_atmosphere = _optional_float(gm_without_atmosphere)
        precessing_rotation_rate_base = _optional_float(precessing_rotation_rate_base)
        flattening = _core.checked_flattening(a, _optional_float(f), _optional_float(j2), gm,
                                              omega, gm_without_atmosphere,
                                              precessing_rotation_rate_base)
        key = (a, flattening, gm, omega, gm_without_atmosphere, precessing_rotation_rate_base)
        for name, value in zip(self.__slots__, key):
            object.__setattr__(self, name, value)

    def __setattr__(self, name: str, value: object) -> NoReturn:
        raise AttributeError("an Ellipsoid cannot be changed (its %s): make another" % name)

    def __delattr__(self, name: str) -> NoReturn:
        raise AttributeError("an Ellipsoid cannot be changed (its %s): make another" % name)

    def _key(self) -> _Key:
        return (self.a, self.f, self.gm, self.omega, self.gm_without_atmosphere,
                self.precessing_rotation_rate_base)

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Ellipsoid) and self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __repr__(self) -> str:
        text = "Ellipsoid(a=%r, f=%r, gm=%r, omega=%r" % (self.a, self.f, self.gm, self.omega)
        if self.gm_without_atmosphere is not None:
            text += ", gm_without_atmosphere=%r" % self.gm_without_atmosphere
        if self.precessing_rotation_rate_base is not None:
            text += ", precessing_rotation_rate_base=%r" % self.precessing_rotation_rate_base
        return text + ")"

    def __reduce__(self) -> Tuple[object, Tuple[_Key]]:
        return _rebuild_ellipsoid, (self._key(),)


@public
def _rebuild_ellipsoid(key: _Key) -> Ellipsoid:
    a, f, gm, omega, gm_without_atmosphere, precessing = key
    return Ellipsoid(a, f, gm, omega, gm_without_atmosphere=gm_without_atmosphere,
                     precessing_rotation_rate_base=precessing)
