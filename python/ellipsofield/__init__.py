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
from . import _core
# The rebuilders come along by the names pickles give them: ellipsofield._rebuild...
from ._ellipsoid import Ellipsoid, _rebuild_ellipsoid
from ._evaluator import NormalGravity, _rebuild
from ._functions import normal_gravity, normal_gravity_vector

__version__: str = _core.__version__
__all__ = ["Ellipsoid", "NormalGravity", "normal_gravity", "normal_gravity_vector",
           "__version__"]
