"""The one dispatch of every quantity over its inputs' kind: NumPy (numbers, lists, arrays,
masked arrays), xarray DataArrays, dask arrays and pandas Series. Each array library is used
only when an input is of its type; the package never imports them itself."""
import sys
from typing import Any, Dict, Optional, Sequence, Tuple

import numpy as np

from ._inputs import (INPUT_NAMES, Doubles, allocate, as_doubles, combined_mask, out_target,
                      unmasked_doubles, worker_count)
from ._quantities import Quantity

#: The dimension of a DataArray result's components.
COMPONENT_DIMENSION = "component"

# Inputs of these types need none of the array libraries' dispatch.
_PLAIN_TYPES = frozenset([np.ndarray, float, int, np.float64, type(None)])


def _result_shape(quantity: Quantity, shape: Tuple[int, ...]) -> Tuple[int, ...]:
    return shape + (len(quantity.components),) if quantity.components else shape


def numpy_call(quantity: Quantity, evaluator: Any, inputs: Sequence[object], out: object,
               workers: object, origin: Optional[Tuple[int, ...]] = None) -> Any:
    """The quantity over NumPy inputs (or anything NumPy takes), given to its kernel as they
    are, not broadcast. `origin` places a chunk's indices in its whole array, for the
    messages."""
    count = worker_count(workers)
    arrays, masks = unmasked_doubles(inputs)
    shape = np.broadcast_shapes(*(a.shape for a in arrays))
    result_shape = _result_shape(quantity, shape)
    target = None if out is None else out_target(out, arrays, result_shape)
    result = allocate(result_shape) if target is None else target
    quantity.kernel(evaluator, arrays, shape, result, count, origin)

    mask = combined_mask(masks, shape)
    if mask is not None and quantity.components:
        mask = np.repeat(mask[..., None], len(quantity.components), axis=-1)
    if isinstance(out, np.ndarray):
        if result is not np.ma.getdata(out):
            np.copyto(np.ma.getdata(out), result)
        if mask is None:
            return out
        if isinstance(out, np.ma.MaskedArray):
            out.mask = mask
            return out
        return np.ma.masked_array(out, mask=mask)
    if mask is not None:
        return np.ma.masked_array(result, mask=mask)[()]
    return result[()]


def _instance_of(value: object, module: str, name: str) -> bool:
    loaded = sys.modules.get(module)
    return loaded is not None and isinstance(value, getattr(loaded, name))


def _block_origin(block_info: Optional[Dict[Any, Any]], ndim: int) -> Optional[Tuple[int, ...]]:
    """Where a dask chunk of the output starts in the whole array, over its first `ndim`
    dimensions: those of the inputs."""
    if block_info is None or None not in block_info:
        return None
    return tuple(start for start, _ in block_info[None]["array-location"][:ndim])


def _dask_block(*blocks: Doubles, quantity: Quantity, evaluator: Any, workers: object,
                block_info: Optional[Dict[Any, Any]] = None) -> Any:
    return numpy_call(quantity, evaluator, blocks, None, workers,
                      _block_origin(block_info, blocks[0].ndim))


def _dask_broadcast(inputs: Sequence[object]) -> Any:
    """The inputs as dask arrays of one shape and one chunking, so that each output chunk meets
    one chunk of each input."""
    da = sys.modules["dask.array"]
    arrays = [x if isinstance(x, da.Array) else da.asarray(as_doubles(x, name))
              for x, name in zip(inputs, INPUT_NAMES)]
    # Broadcast as NumPy does, the dimensions aligned from the last, and the chunks made to
    # match.
    ndim = max(a.ndim for a in arrays)
    arrays = [a[(None,) * (ndim - a.ndim)] for a in arrays]
    index = tuple(range(ndim))
    _, arrays = da.core.unify_chunks(*[part for a in arrays for part in (a, index)])
    shape = np.broadcast_shapes(*(a.shape for a in arrays))
    chunks = tuple(next((a.chunks[d] for a in arrays if a.shape[d] == shape[d]), (shape[d],))
                   for d in range(ndim))
    return [da.broadcast_to(a, shape, chunks=chunks) for a in arrays]


def _dask_call(quantity: Quantity, evaluator: Any, inputs: Sequence[object],
               workers: object) -> Any:
    """A lazy dask array with the inputs' chunks (and the components in one chunk): each chunk
    is computed on its own when the result is."""
    da = sys.modules["dask.array"]
    worker_count(workers)  # refused now, not when the result is computed
    arrays = _dask_broadcast(inputs)
    ndim = arrays[0].ndim
    trailing: Dict[str, Any] = {}
    if quantity.components:
        trailing = dict(chunks=arrays[0].chunks + ((len(quantity.components),),),
                        new_axis=ndim)
    return da.map_blocks(_dask_block, *arrays, dtype=np.float64,
                         meta=np.empty(_result_shape(quantity, (0,) * ndim)),
                         quantity=quantity, evaluator=evaluator, workers=workers,
                         name=quantity.name, **trailing)


def _array_call(quantity: Quantity, evaluator: Any, inputs: Sequence[object],
                workers: object) -> Any:
    """NumPy or dask inputs, as xarray hands them over."""
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        return _dask_call(quantity, evaluator, inputs, workers)
    return numpy_call(quantity, evaluator, inputs, None, workers)


def _xarray_call(quantity: Quantity, evaluator: Any, inputs: Sequence[object],
                 workers: object) -> Any:
    """A DataArray, broadcast by dimension name, with the inputs' coordinates, the components
    along a last dimension of their own, and the attribute ``units``."""
    xr = sys.modules["xarray"]
    core = [COMPONENT_DIMENSION] if quantity.components else []
    result = xr.apply_ufunc(lambda *arrays: _array_call(quantity, evaluator, arrays, workers),
                            *inputs, output_core_dims=[core], dask="allowed", keep_attrs=False)
    if quantity.components:
        result = result.assign_coords({COMPONENT_DIMENSION: list(quantity.components)})
    result.name = quantity.name
    result.attrs["units"] = quantity.units[evaluator.settings["units"]]
    return result


def _pandas_call(quantity: Quantity, evaluator: Any, inputs: Sequence[object], out: object,
                 workers: object) -> Any:
    """A Series with the inputs' index, which the Series among them must share; a DataFrame,
    a column per component, for a quantity with components."""
    pd = sys.modules["pandas"]
    series = [x for x in inputs if isinstance(x, pd.Series)]
    index = series[0].index
    if any(not s.index.equals(index) for s in series[1:]):
        raise ValueError("the Series given must share one index")
    values = [x.to_numpy() if isinstance(x, pd.Series) else x for x in inputs]
    result = numpy_call(quantity, evaluator, values, out, workers)
    if quantity.components:
        return pd.DataFrame(result, index=index, columns=list(quantity.components))
    return pd.Series(result, index=index, name=quantity.name)


def evaluate(quantity: Quantity, evaluator: Any, inputs: Sequence[object], out: object,
             workers: object) -> Any:
    """The quantity at the inputs, of their kind: a DataArray for a DataArray among them, a
    lazy dask array for a dask array, a Series (or DataFrame) for a Series, else NumPy's."""
    if _PLAIN_TYPES.issuperset(map(type, inputs)):
        return numpy_call(quantity, evaluator, inputs, out, workers)
    if any(_instance_of(x, "xarray", "DataArray") for x in inputs):
        if out is not None:
            raise TypeError("out cannot be given with xarray inputs")
        return _xarray_call(quantity, evaluator, inputs, workers)
    if any(_instance_of(x, "dask.array", "Array") for x in inputs):
        if out is not None:
            raise TypeError("out cannot be given with dask inputs")
        return _dask_call(quantity, evaluator, inputs, workers)
    if any(_instance_of(x, "pandas", "Series") for x in inputs):
        return _pandas_call(quantity, evaluator, inputs, out, workers)
    return numpy_call(quantity, evaluator, inputs, out, workers)
