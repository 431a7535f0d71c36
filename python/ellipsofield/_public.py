"""How the public callables present themselves: as the package's own (``ellipsofield.X``, in
reprs, pickles, help() and the documentation, wherever they are defined), with the signatures
help() shows: the parameters and their defaults, without the annotations. Those are for type
checkers; the numpydoc Parameters sections give each parameter's type in words."""
import inspect
from typing import Callable, Iterable, TypeVar

Function = TypeVar("Function", bound=Callable[..., object])
Public = TypeVar("Public", bound=Callable[..., object])

_PACKAGE = __name__.rpartition(".")[0]


def plain_signature(function: Function) -> Function:
    """The function, its signature shown without annotations."""
    signature = inspect.signature(function)
    parameters = [p.replace(annotation=inspect.Parameter.empty)
                  for p in signature.parameters.values()]
    setattr(function, "__signature__",
            signature.replace(parameters=parameters,
                              return_annotation=inspect.Signature.empty))
    return function


def public(value: Public) -> Public:
    """The function or class, and a class's methods, as the package's own; their doctests run
    as the package's too."""
    members: Iterable[object] = vars(value).values() if isinstance(value, type) else []
    for member in [value, *(m for m in members if inspect.isfunction(m))]:
        member.__module__ = _PACKAGE
    return value
