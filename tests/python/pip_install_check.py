"""pip install --no-build-isolation from a copy of the source tree, into a virtual environment
that sees Debian's NumPy, and the package imported from another folder: the build tree's
values and the project's version."""
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

import ellipsofield
from conftest import same_bits

PROGRAM = ("import ellipsofield, numpy; print(ellipsofield.__file__); "
           "print(ellipsofield.__version__); print(numpy.array(ellipsofield.normal_gravity("
           "[0.0, 1e4, 3e4], [0.0, 45.0, -60.0], method='close', action='none')).tobytes().hex())")


def source_copy(source, into):
    """The files a clone has, as they are in the tree now."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "--cached", "--others",
                             "--exclude-standard", "-z"], capture_output=True, check=True)
    for name in listed.stdout.decode().split("\0"):
        if name and os.path.isfile(os.path.join(source, name)):
            os.makedirs(os.path.dirname(os.path.join(into, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(into, name))


def test_pip_installs_the_package_into_a_virtual_environment(tmp_path):
    source = os.environ["ELLIPSOFIELD_SOURCE_DIR"]
    if shutil.which("git") is None or not os.path.exists(os.path.join(source, ".git")):
        pytest.skip("the source tree is no git checkout: nothing to copy as a clone")
    clone = tmp_path / "clone"
    source_copy(source, clone)
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = str(venv / "bin" / "python")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    install = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation",
                              "--no-index", "--no-deps", "--quiet", str(clone)],
                             capture_output=True, text=True, env=env)
    assert install.returncode == 0, install.stdout + install.stderr
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    run = subprocess.run([python, "-c", PROGRAM], capture_output=True, text=True, env=env,
                         cwd=elsewhere)
    assert run.returncode == 0, run.stderr
    place, version, values = run.stdout.split()
    assert place.startswith(str(venv)) and place.endswith(os.path.join("ellipsofield",
                                                                       "__init__.py"))
    assert version == ellipsofield.__version__
    # Every module, the compiled half's stubs and the marker that the package is typed.
    package_files = {name for name in os.listdir(os.path.join(source, "python", "ellipsofield"))
                     if name.endswith((".py", ".pyi")) or name == "py.typed"}
    assert package_files <= set(os.listdir(os.path.dirname(place)))
    expected = ellipsofield.normal_gravity([0.0, 1e4, 3e4], [0.0, 45.0, -60.0], method="close",
                                           action="none")
    assert same_bits(np.frombuffer(bytes.fromhex(values)), expected)
