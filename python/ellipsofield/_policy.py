"""The block's range policy as the package reports it: a RuntimeWarning per kind of event with
the count and the first index, or a ValueError at the first element, from the tallies the
compiled core returns."""
import math
import os
import sys
import warnings
from typing import List, Optional, Sequence, Tuple

import numpy as np

#: One event kind's tally: (kind, count, first flat index, warning text, error text or None).
Event = Tuple[int, int, int, str, Optional[str]]

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


def _caller_stacklevel() -> int:
    """The stack level of the first frame outside this package, for warnings."""
    frame, level = sys._getframe(1), 1
    while (frame is not None
           and os.path.dirname(os.path.abspath(frame.f_code.co_filename)) == _PACKAGE_DIR):
        frame, level = frame.f_back, level + 1  # type: ignore[assignment]
    return level


def _index_text(flat: int, shape: Tuple[int, ...], origin: Optional[Tuple[int, ...]]) -> str:
    index = tuple(int(i) for i in np.unravel_index(flat, shape))
    if origin is not None:
        index = tuple(i + o for i, o in zip(index, origin))
    return str(index[0]) if len(index) == 1 else str(index)


def _raise_first_error(events: Sequence[Event], shape: Tuple[int, ...],
                       origin: Optional[Tuple[int, ...]]) -> None:
    # The first element reported; of its events, the last the block's checks make, whose
    # error status is the one the block ends its step with.
    _, _, first, _, text = min((e for e in events if e[4] is not None),
                               key=lambda e: (e[2], -e[0]))
    if not shape:
        raise ValueError(text)
    raise ValueError("%s (at index %s)" % (text, _index_text(first, shape, origin)))


def _warn(events: Sequence[Event], shape: Tuple[int, ...],
          origin: Optional[Tuple[int, ...]]) -> None:
    level = _caller_stacklevel()
    size = math.prod(shape)
    for _, count, first, text, _ in events:
        if shape:
            text = "%s (%d of %d elements, the first at index %s)" % (
                text, count, size, _index_text(first, shape, origin))
        warnings.warn(text, RuntimeWarning, stacklevel=level)


def report(action: str, events: List[Event], shape: Tuple[int, ...],
           origin: Optional[Tuple[int, ...]]) -> None:
    """The events of a call over the broadcast shape, as the action reports them. `origin`
    places a dask chunk's indices in its whole array."""
    if action == "error" and any(e[4] is not None for e in events):
        _raise_first_error(events, shape, origin)
    elif action == "warning":
        _warn(events, shape, origin)
