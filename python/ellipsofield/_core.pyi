# The compiled half of the package, as the pure-Python half calls it.
from typing import Any, List, Mapping, Optional, Tuple

from ._inputs import Doubles

__version__: str

#: The CF/UDUNITS symbol of a result in each unit system, by the units keyword's names.
UNIT_SYMBOLS: Mapping[str, str]

PASS_TALLY: int
PASS_COMPUTE: int
PASS_TALLY_AND_COMPUTE: int

class Evaluator:
    """The compiled base of NormalGravity: one set of settings, checked once."""

    def __call__(self, *args: Any, **kwargs: Any) -> Any: ...

def configure(evaluator: Evaluator, method: object, units: object, atmosphere: object,
              precessing_date: Optional[Tuple[float, int, float]], centrifugal: object,
              ellipsoid: object, action: object) -> None: ...
def restore_fast_call(cls: type) -> None: ...
def checked_flattening(a: float, f: Optional[float], j2: Optional[float], gm: float,
                       omega: float, gm_without_atmosphere: Optional[float],
                       precessing_rotation_rate_base: Optional[float]) -> float: ...
def evaluate(evaluator: Evaluator, height: Doubles, latitude: Doubles,
             longitude: Optional[Doubles], gravity: Doubles, workers: int,
             pass_: int) -> List[Tuple[int, int, int, str, Optional[str]]]: ...
def evaluate_vector(evaluator: Evaluator, height: Doubles, latitude: Doubles,
                    longitude: Optional[Doubles], vector: Doubles, earth_centred: bool,
                    workers: int) -> None: ...
