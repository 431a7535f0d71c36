"""The quantities the package computes, each a kernel over prepared NumPy arrays and the
metadata the dispatch gives its result: the name, the trailing component axis and the units.

A kernel takes the evaluator, the inputs as aligned float64 arrays (not broadcast), their
broadcast shape, the result to write (that shape, with the component axis last where the
quantity has one), the thread count and where a dask chunk starts in its whole array (for the
range policy's indices), and reports the range policy's events as the evaluator's action asks.
"""
import functools
from typing import Any, Callable, Mapping, NamedTuple, Optional, Sequence, Tuple

import numpy as np

from . import _core, _policy
from ._inputs import Doubles

Kernel = Callable[[Any, Sequence[Doubles], Tuple[int, ...], Doubles, int,
                   Optional[Tuple[int, ...]]], None]


class Quantity(NamedTuple):
    """A quantity: its kernel, its name, the symbols of its units by the ``units`` keyword, and
    the names of its components along the result's last axis (none for a scalar)."""

    kernel: Kernel
    name: str
    units: Mapping[str, str]
    components: Tuple[str, ...] = ()


def _magnitude(evaluator: Any, arrays: Sequence[Doubles], shape: Tuple[int, ...],
               result: Doubles, workers: int, origin: Optional[Tuple[int, ...]]) -> None:
    """The magnitude, the inputs read in place as they broadcast."""
    height, latitude = arrays[:2]
    longitude = arrays[2] if len(arrays) == 3 else None
    action = evaluator._action
    if action == "error":
        # Nothing is written before the tally has found no error.
        events = _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                                _core.PASS_TALLY)
        _policy.report(action, events, shape, origin)
        _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                       _core.PASS_COMPUTE)
    elif action == "warning":
        events = _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                                _core.PASS_TALLY_AND_COMPUTE)
        _policy.report(action, events, shape, origin)
    else:
        _core.evaluate(evaluator, height, latitude, longitude, result, workers,
                       _core.PASS_COMPUTE)


def _vector(evaluator: Any, arrays: Sequence[Doubles], shape: Tuple[int, ...],
            result: Doubles, workers: int, origin: Optional[Tuple[int, ...]], *,
            earth_centred: bool) -> None:
    """The exact method's vector: the range policy as the magnitude's, then the rows, from the
    broadcast inputs copied once, contiguous."""
    views = [np.broadcast_to(a, shape) for a in arrays]
    longitude = views[2] if len(views) == 3 else None
    if evaluator._action != "none":
        # The magnitude's tally pass reads the inputs in place and writes nothing; it is given
        # the result's first component for the output's shape.
        events = _core.evaluate(evaluator, views[0], views[1], longitude, result[..., 0],
                                workers, _core.PASS_TALLY)
        _policy.report(evaluator._action, events, shape, origin)
    flat = [np.ascontiguousarray(v).reshape(-1) for v in views]
    _core.evaluate_vector(evaluator, flat[0], flat[1], flat[2] if len(flat) == 3 else None,
                          result.reshape(-1, 3), earth_centred, workers)


MAGNITUDE = Quantity(_magnitude, "normal_gravity", _core.UNIT_SYMBOLS)

#: The vector in each frame the ``frame`` keyword names.
VECTORS = {
    "ned": Quantity(functools.partial(_vector, earth_centred=False), "normal_gravity_vector",
                    _core.UNIT_SYMBOLS, ("north", "east", "down")),
    "ecef": Quantity(functools.partial(_vector, earth_centred=True), "normal_gravity_vector",
                     _core.UNIT_SYMBOLS, ("x", "y", "z")),
}
