"""The symbols of the results' units, by the ``units`` keyword: the one place that names them,
for the ``units`` attribute of an xarray result."""
from typing import Mapping

#: The CF/UDUNITS symbol of an acceleration in each unit system.
UNIT_SYMBOLS: Mapping[str, str] = {"metric": "m s-2", "english": "ft s-2"}

