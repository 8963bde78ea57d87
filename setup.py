"""Builds the Python package mpsinp through the project's CMake: configures
the source tree with the options of the C build (Release; the tests and
mpsread are left out, they are no part of the package), builds the target
mpsinp_python_package (python/package/CMakeLists.txt), which lays out the
folder mpsinp/ with the module and the shared library, and puts that folder
into the wheel. The wheel is tagged py3-none-<platform>: the library is
loaded through ctypes, so any Python 3 of the platform can use it.

Environment: CMAKE (the cmake program), CMAKE_ARGS (more options for the
configure step, e.g. -DMPSINP_ZLIB=OFF), CMAKE_BUILD_PARALLEL_LEVEL (jobs;
the number of processors when unset), CC and CXX, CMAKE_GENERATOR as CMake
reads them. The CMake build is kept in build-python/ and reused by the next
pip install or pip wheel of the same tree."""
import os
import re
import shlex
import shutil

from setuptools import Distribution, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.editable_wheel import editable_wheel

try:
    from setuptools.command.bdist_wheel import bdist_wheel  # setuptools 70.1 and later
except ImportError:
    from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))


def project_version():
    """The version of project(mpsinp VERSION x.y.z) in CMakeLists.txt, the one
    place it is written: CMake gives it to the shared library and the CMake
    and pkg-config packages, this file to the Python package."""
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"^project\(mpsinp\s+VERSION\s+([0-9]+(?:\.[0-9]+)*)\b", f.read(), re.M)
    if not m:
        raise SystemExit("setup.py: no project(mpsinp VERSION ...) in CMakeLists.txt")
    return m.group(1)


def _configured_from(build):
    """The source folder of the CMake build in build, or None."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return os.path.abspath(line.split("=", 1)[1].strip())
    except OSError:
        pass
    return None


class PlatformDistribution(Distribution):
    """A distribution with a compiled part, so that the wheel is a platform
    wheel and installs into platlib."""

    def has_ext_modules(self):
        return True


class CMakeBuild(build_ext):
    """Builds the package folder with CMake and copies it into build_lib."""

    def run(self):
        cmake = os.environ.get("CMAKE", "cmake")
        build = os.path.join(HERE, "build-python", "cmake")
        if _configured_from(build) not in (None, HERE):
            shutil.rmtree(build)  # the tree was moved or copied with its build: start again
        configure = [cmake, "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                     "-DMPSINP_TESTS=OFF", "-DMPSINP_TOOLS=OFF"]
        configure += shlex.split(os.environ.get("CMAKE_ARGS", ""))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        self.spawn(configure)
        self.spawn([cmake, "--build", build, "--target", "mpsinp_python_package", "--parallel", jobs])
        source = os.path.join(build, "python", "package", "mpsinp")
        target = os.path.join(self.build_lib, "mpsinp")
        if os.path.isdir(target):
            shutil.rmtree(target)
        shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__"))
        self._outputs = [os.path.join(target, name) for name in sorted(os.listdir(target))]

    def get_outputs(self):
        return getattr(self, "_outputs", [])

    def get_source_files(self):
        return []


class NoEditable(editable_wheel):
    """pip install -e: refused. The package is laid out by CMake in its build
    folder, so there is no folder in the tree to point an editable install
    at; the module in python/ is used from the tree as it is."""

    def run(self):
        raise SystemExit("mpsinp: no editable install (pip install -e): use pip install . (again after a "
                         "change; the CMake build is reused), or python/mpsinp.py from the tree with "
                         "MPSINP_LIBRARY set to a built libmpsinp.so.0")


class PlatformWheel(bdist_wheel):
    """py3-none-<platform>: no Python ABI, one platform."""

    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


# setuptools' own files (egg-info, the staging folders) go there too, out of the tree.
os.makedirs(os.path.join(HERE, "build-python"), exist_ok=True)
setup(
    version=project_version(),
    # No packages from the tree (the folder comes from CMake): no discovery,
    # no data files taken from the source distribution's list.
    packages=[],
    py_modules=[],
    include_package_data=False,
    distclass=PlatformDistribution,
    cmdclass={"build_ext": CMakeBuild, "bdist_wheel": PlatformWheel, "editable_wheel": NoEditable},
    options={"build": {"build_base": os.path.join(HERE, "build-python")},
             "egg_info": {"egg_base": os.path.join(HERE, "build-python")}},
    zip_safe=False,
)
