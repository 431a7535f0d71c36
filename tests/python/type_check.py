"""The package's types, checked by mypy with the project's settings (pyproject.toml): the
package as installed, with py.typed and the compiled half's stubs; the stubs against the
compiled module; and the Python examples of the README and the Python page as a user's code."""
import os
import re

import pytest

# No skip without mypy: a missing checker must fail the check, not pass it.
import mypy.api as mypy_api
import mypy.stubtest

import ellipsofield

SOURCE_DIR = os.environ["ELLIPSOFIELD_SOURCE_DIR"]
PACKAGE_DIR = os.path.dirname(ellipsofield.__file__)
SETTINGS = ["--config-file", os.path.join(SOURCE_DIR, "pyproject.toml"), "--no-incremental"]


@pytest.fixture(autouse=True)
def package_on_mypy_path(monkeypatch):
    monkeypatch.setenv("MYPYPATH", os.path.dirname(PACKAGE_DIR))


def clean(report):
    out, err, status = report
    assert status == 0, out + err
    assert out.startswith("Success: no issues found"), out


def test_the_package_and_its_markers():
    assert os.path.isfile(os.path.join(PACKAGE_DIR, "py.typed"))
    clean(mypy_api.run(SETTINGS + ["--package", "ellipsofield"]))


def test_the_stubs_match_the_compiled_module():
    assert mypy.stubtest.test_stubs(mypy.stubtest.parse_options(["ellipsofield._core"])) == 0


def example_programs(text):
    """The Python code of a page: each ```python block as it stands, and the statements of each
    ```pycon session (its >>> and ... lines) as one program."""
    programs = re.findall(r"```python\n(.*?)```", text, re.DOTALL)
    for session in re.findall(r"```pycon\n(.*?)```", text, re.DOTALL):
        programs.append("".join(line[4:] + "\n" for line in session.splitlines()
                                if line.startswith((">>> ", "... ")) or line in (">>>", "...")))
    return programs


@pytest.mark.parametrize("page", ["README.md", "docs/python.md"])
def test_the_pages_examples(page, tmp_path):
    with open(os.path.join(SOURCE_DIR, page), encoding="utf-8") as f:
        examples = example_programs(f.read())
    assert examples
    paths = []
    for k, example in enumerate(examples):
        paths.append(str(tmp_path / ("example_%d.py" % k)))
        with open(paths[-1], "w", encoding="utf-8") as f:
            f.write(example)
    clean(mypy_api.run(SETTINGS + paths))
