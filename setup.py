"""Builds the package's compiled half with the project's CMake, only that target, for the
interpreter that runs pip, and puts it beside the package's modules in python/ellipsofield/."""
import glob
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(ellipsofield VERSION ([0-9.]+)", f.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "6")
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        "-DBUILD_TESTING=OFF", "-DPython3_EXECUTABLE=" + sys.executable],
                       check=True)
        subprocess.run(["cmake", "--build", build_dir, "--target", "ellipsofield_python",
                        "--parallel", jobs], check=True)
        built = glob.glob(os.path.join(build_dir, "python", "ellipsofield", "_core*.so"))
        if len(built) != 1:
            raise RuntimeError("CMake built %s, not one ellipsofield._core" % built)
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


setup(version=project_version(),
      packages=["ellipsofield"],
      package_dir={"ellipsofield": "python/ellipsofield"},
      package_data={"ellipsofield": ["py.typed", "_core.pyi"]},
      ext_modules=[Extension("ellipsofield._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild},
      zip_safe=False)
