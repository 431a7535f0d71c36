"""The evaluators of recent settings, kept so that a call of normal_gravity on numbers does not
check its settings again."""
import datetime
import functools
from typing import Union

from ._ellipsoid import Ellipsoid
from ._evaluator import NormalGravity

# The types a setting may have to be kept; a cache keyed by equality alone would take 1 for
# True, or a month 7.0 for 7.
_DATE_TYPES = (type(None), str, datetime.date, datetime.datetime)
_ELLIPSOID_TYPES = (str, Ellipsoid)


@functools.lru_cache(maxsize=16, typed=True)
def _cached_evaluator(method: str, units: str, atmosphere: bool, precessing_date: object,
                      centrifugal: bool, ellipsoid: Union[str, Ellipsoid],
                      action: str) -> NormalGravity:
    return NormalGravity(method, units=units, atmosphere=atmosphere,
                         precessing_date=precessing_date, centrifugal=centrifugal,
                         ellipsoid=ellipsoid, action=action)


def evaluator(method: str, units: str, atmosphere: bool, precessing_date: object,
              centrifugal: bool, ellipsoid: Union[str, Ellipsoid],
              action: str) -> NormalGravity:
    """The evaluator of the settings, kept for settings of exactly the plain types."""
    plain = (type(method) is str and type(units) is str and type(atmosphere) is bool
             and type(centrifugal) is bool and type(action) is str
             and type(precessing_date) in _DATE_TYPES and type(ellipsoid) in _ELLIPSOID_TYPES)
    if plain:
        return _cached_evaluator(method, units, atmosphere, precessing_date, centrifugal,
                                 ellipsoid, action)
    return NormalGravity(method, units=units, atmosphere=atmosphere,
                         precessing_date=precessing_date, centrifugal=centrifugal,
                         ellipsoid=ellipsoid, action=action)
