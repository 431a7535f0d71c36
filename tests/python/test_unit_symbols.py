"""The compiled module's table of unit systems: each units keyword and the CF/UDUNITS symbol of
its results, read-only, and the same names the units keyword takes."""
import pytest

import ellipsofield
from ellipsofield import _core


def test_each_unit_name_has_its_results_symbol():
    assert dict(_core.UNIT_SYMBOLS) == {"metric": "m s-2", "english": "ft s-2"}


def test_the_mapping_is_read_only():
    with pytest.raises(TypeError):
        _core.UNIT_SYMBOLS["metric"] = "m/s2"
    with pytest.raises(TypeError):
        del _core.UNIT_SYMBOLS["english"]


def test_the_units_keyword_takes_the_mappings_names_and_no_other():
    for name in _core.UNIT_SYMBOLS:
        assert ellipsofield.NormalGravity(units=name).settings["units"] == name
    with pytest.raises(ValueError, match=r'units="metric" or "english", not \'mgal\''):
        ellipsofield.NormalGravity(units="mgal")
