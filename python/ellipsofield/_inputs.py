"""The inputs of a call as the compiled core reads them: the thread count, float64 arrays with
the masks of masked ones, the result's memory and an ``out`` checked against it."""
import math
import numbers
import os
from typing import List, Optional, Sequence, Tuple

import numpy as np
import numpy.typing as npt

#: An array of doubles, as the compiled core reads and writes them.
Doubles = npt.NDArray[np.float64]

#: The inputs' names, in the order of the call, for the messages.
INPUT_NAMES = ("height", "latitude", "longitude")

# What the machine holds, the bound of a result worth trying to allocate.
_MACHINE_MEMORY = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")


def worker_count(workers: object) -> int:
    """The threads of a call: -1 is every core the process may use."""
    if isinstance(workers, bool) or not isinstance(workers, numbers.Integral):
        raise TypeError("workers must be an int, not %s" % type(workers).__name__)
    count = int(workers)
    if count == -1:
        return len(os.sched_getaffinity(0))
    if count < 1:
        raise ValueError("workers must be at least 1, or -1 for every core, not %d" % count)
    return min(count, 4096)


def allocate(shape: Tuple[int, ...]) -> Doubles:
    """An uninitialised float64 array of the shape; MemoryError, before any work, for one the
    machine cannot hold."""
    size = 8 * math.prod(shape)
    if size > _MACHINE_MEMORY:
        raise MemoryError("the result, of shape %s, takes %.4g GB: more than this machine's "
                          "%.4g GB" % (shape, size / 1e9, _MACHINE_MEMORY / 1e9))
    try:
        return np.empty(shape)
    except ValueError as error:  # "array is too big"
        raise MemoryError("the result, of shape %s, cannot be allocated" % (shape,)) from error


def as_doubles(value: object, name: str) -> Doubles:
    """The input as an aligned float64 array of its own shape: a float64 array as it is, any
    other real dtype converted (the input's size, never the broadcast's)."""
    if isinstance(value, np.ndarray) and value.dtype == np.float64 and value.flags.aligned:
        return value
    array = np.asarray(value)
    kind = array.dtype.kind
    if kind in "fiu":
        return array.astype(np.float64)
    if kind == "O" and all(type(x) is int for x in array.flat):
        # Integers beyond int64: float() raises OverflowError beyond a double's range.
        return np.array([float(x) for x in array.flat], dtype=np.float64).reshape(array.shape)
    raise TypeError("%s must be real numbers, not %s" % (name, array.dtype))


def unmasked_doubles(
        inputs: Sequence[object]) -> Tuple[List[Doubles], List[npt.NDArray[np.bool_]]]:
    """The inputs as as_doubles makes them, with the masks of the masked arrays among them; a
    masked element is NaN, which no range check reports."""
    masks = [np.ma.getmaskarray(x) for x in inputs if isinstance(x, np.ma.MaskedArray)]
    if not masks:
        return [as_doubles(x, name) for x, name in zip(inputs, INPUT_NAMES)], masks
    arrays = [as_doubles(np.ma.getdata(x), name) for x, name in zip(inputs, INPUT_NAMES)]
    for k, x in enumerate(inputs):
        if isinstance(x, np.ma.MaskedArray) and x.mask is not np.ma.nomask:
            arrays[k] = np.where(np.ma.getmaskarray(x), np.nan, arrays[k])
    return arrays, masks


def combined_mask(masks: Sequence[npt.NDArray[np.bool_]],
                  shape: Tuple[int, ...]) -> Optional[npt.NDArray[np.bool_]]:
    """Where any of the masks holds, over the broadcast shape; None for no masks."""
    if not masks:
        return None
    combined: npt.NDArray[np.bool_] = np.logical_or.reduce(
        [np.broadcast_to(m, shape) for m in masks])
    return combined


def _same_layout(a: Doubles, b: Doubles) -> bool:
    return bool(a.__array_interface__["data"][0] == b.__array_interface__["data"][0]
                and a.strides == b.strides)


def out_target(out: object, arrays: Sequence[Doubles],
               shape: Tuple[int, ...]) -> Optional[Doubles]:
    """The memory of ``out`` that the call may write the result into, once ``out`` is checked
    against the broadcast shape; None where it must go through a fresh array first."""
    if not isinstance(out, np.ndarray):
        raise TypeError("out must be a numpy.ndarray, not %s" % type(out).__name__)
    data = np.ma.getdata(out)
    if data.dtype != np.float64:
        raise TypeError("out must have dtype float64, not %s" % data.dtype)
    if data.shape != shape:
        raise ValueError("out has shape %s; the inputs broadcast to %s" % (data.shape, shape))
    if not data.flags.writeable:
        raise ValueError("out is read-only")
    # An input that shares memory with out element for element is read before its element is
    # written; any other overlap goes through a fresh array.
    overlaps = any(np.may_share_memory(data, a) and not _same_layout(data, v)
                   for a in arrays for v in [np.broadcast_to(a, shape)])
    return data if data.flags.aligned and not overlaps else None
