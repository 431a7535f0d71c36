"""The precessing date, from every form the package takes to the plain numbers the compiled
settings read: None, or (year, month, day), the day with the fraction a time of day adds."""
import datetime
import re
from typing import Optional, Tuple

import numpy as np

_ISO_DATE = re.compile(r"(\d{4})-(\d{2})-(\d{2})")

#: None, or the year, the month (0 for one that is no month: the block refuses it) and the day.
DateNumbers = Optional[Tuple[float, int, float]]


def _real_number(value: object, what: str) -> float:
    if isinstance(value, bool) or not (isinstance(value, (float, int))
                                       or hasattr(value, "__float__")):
        raise TypeError("%s must be a real number, not %s" % (what, type(value).__name__))
    return float(value)


def _moment(value: np.datetime64) -> datetime.date:
    """The datetime64 as a date (a whole day or coarser) or a naive datetime."""
    if np.isnat(value):
        raise ValueError("precessing_date is NaT, not a date")
    unit = np.datetime_data(value.dtype)[0]
    coarse = unit in ("Y", "M", "W", "D")
    moment = value.astype("datetime64[D]" if coarse else "datetime64[us]").item()
    if not isinstance(moment, datetime.date):
        raise ValueError("precessing_date %s lies beyond the years 1 to 9999" % value)
    return moment


def _day_numbers(value: datetime.date) -> Tuple[float, int, float]:
    """A date's numbers; a datetime's time of day (in UTC, for an aware one) is the day's
    fraction."""
    if isinstance(value, datetime.datetime) and value.utcoffset() is not None:
        value = value.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    day = float(value.day)
    if isinstance(value, datetime.datetime):
        seconds = (value.hour * 3600.0 + value.minute * 60.0 + value.second
                   + value.microsecond * 1e-6)
        day += seconds / 86400.0
    return float(value.year), value.month, day


def _tuple_numbers(value: Tuple[object, ...]) -> Tuple[float, int, float]:
    year, month, day = value
    if isinstance(month, bool) or not isinstance(month, int):
        raise TypeError("the month of precessing_date must be an int, not %s"
                        % type(month).__name__)
    code = month if 1 <= month <= 12 else 0
    # The day is read before the year, as the block reads them.
    day_number = _real_number(day, "the day of precessing_date")
    return _real_number(year, "the year of precessing_date"), code, day_number


def date_numbers(value: object) -> DateNumbers:
    """The precessing date's numbers: a datetime.date or datetime, a numpy.datetime64, an ISO
    "YYYY-MM-DD" string or a (year, month, day) tuple; None for None."""
    if value is None:
        return None
    if isinstance(value, str):
        match = _ISO_DATE.fullmatch(value)
        if match is None:
            raise ValueError("precessing_date %r is not an ISO date YYYY-MM-DD" % value)
        year, month, day = (int(part) for part in match.groups())
        return _tuple_numbers((year, month, day))
    if isinstance(value, np.datetime64):
        value = _moment(value)
    if isinstance(value, datetime.date):
        return _day_numbers(value)
    if isinstance(value, tuple) and len(value) == 3:
        return _tuple_numbers(value)
    raise TypeError(
        "precessing_date must be None, a datetime.date or datetime, a numpy.datetime64, a "
        "\"YYYY-MM-DD\" string or a (year, month, day) tuple, not " + type(value).__name__)
