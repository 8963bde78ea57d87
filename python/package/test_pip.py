"""The pip package as a Python user installs it, offline (no index is ever
asked: --no-index everywhere):

1. a clean copy of the source tree (no build folders, no .git) is installed
   with pip install --no-build-isolation into a fresh virtual environment;
   pip show gives CMake's project version;
2. from a folder outside the tree, with no MPSINP_LIBRARY and no PYTHONPATH,
   import mpsinp loads the module and the library of the package and reads
   a bundled file and its .gz exactly as the source tree's module does with
   the build's library; with MPSINP_LIBRARY set to another path the
   package's own library is still the one loaded; python -m mpsinp prints
   what the source tree's module prints, with the same exit codes;
3. pip wheel of the same copy (its CMake build reused) gives one wheel tagged
   py3-none-<this platform> holding the package folder alone, whose module
   is python/mpsinp.py with the library's file name written in;
4. the source distribution of the copy (setuptools' build_sdist, which
   python3 -m build calls) holds every file of the copy and no build, and
   pip wheel of it gives the same wheel;
5. pip uninstall leaves in the environment no file or folder that the
   install and the use of the package put there;
6. the source copy is deleted, and the wheel is installed into a second
   fresh environment and as a user install (PYTHONUSERBASE in the work
   folder), used from there as in 2, and uninstalled as in 5.

The environments are made by this python3 (Debian's: CTest runs the test
with MPSINP_PYTHON) with --system-site-packages: NumPy, the package's
dependency, cannot come from an index offline, and pip install
--no-build-isolation takes setuptools and wheel from the system too
(python3-setuptools, python3-wheel), as the README says.

Prints "SKIPPED: reason" and exits 77 when python3-venv, python3-pip,
python3-setuptools, python3-wheel or python3-numpy is missing.

Environment (CTest sets it): MPSINP_SOURCE (the source tree), MPSINP_PIP_WORK
(a folder of the test's own, emptied first and removed after a pass),
MPSINP_VERSION, MPSINP_LIBRARY (the build's library, for the reference
reads), CMAKE, CC and CXX (the build's, passed on to the package's build),
CMAKE_BUILD_PARALLEL_LEVEL (4 when unset)."""
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import zipfile

sys.dont_write_bytecode = True  # keep the source tree clean

SOURCE = os.path.abspath(os.environ.get("MPSINP_SOURCE") or os.path.join(os.path.dirname(__file__), "..", ".."))
WORK = os.path.abspath(os.environ["MPSINP_PIP_WORK"])
VERSION = os.environ["MPSINP_VERSION"]
FILES = [os.path.join(SOURCE, "tests", "data", name) for name in ("afiro.mps", "afiro.mps.gz")]

# What each Debian package gives that the test needs, by module name.
NEEDED = [("ensurepip", "python3-venv"), ("pip", "python3-pip"), ("setuptools", "python3-setuptools"),
          ("wheel", "python3-wheel"), ("numpy", "python3-numpy")]
missing = [package for module, package in NEEDED if importlib.util.find_spec(module) is None]
if missing:
    print("SKIPPED: %s can't make a virtual environment and build the package with pip offline "
          "(Debian: apt-get install %s)" % (sys.executable, " ".join(missing)))
    sys.exit(77)

# The reference: the source tree's module with the build's library.
sys.path.insert(0, os.path.join(SOURCE, "python"))
import mpsinp as reference  # noqa: E402

# Reads each file named on the command line with the installed module and
# prints, as JSON, where the module and its library are, pip's version of
# the package, and everything each read returned.
CHECK = r"""
import importlib.metadata, json, sys
import numpy as np
import mpsinp

def plain(p):
    # arrays and names (mpsinp.Names) as lists
    return {k: (v.tolist() if hasattr(v, "tolist") else v) for k, v in sorted(vars(p).items())}

print(json.dumps({"module": mpsinp.__file__, "library": mpsinp.library()._name,
                  "version": importlib.metadata.version("mpsinp"),
                  "reads": [plain(mpsinp.read(path)) for path in sys.argv[1:]]}))
"""


def plain(p):
    """A read as CHECK prints it (through JSON, so tuples are lists)."""
    return json.loads(json.dumps({k: (v.tolist() if hasattr(v, "tolist") else v)
                                  for k, v in sorted(vars(p).items())}))


def base_env():
    """The environment of a user's shell: none of the test's variables, no
    pip configuration, no cache."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("PIP_", "PYTHON", "MPSINP_")) and k != "VIRTUAL_ENV"}
    env.update(PIP_CONFIG_FILE=os.devnull, PIP_NO_CACHE_DIR="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
               PYTHONNOUSERSITE="1")
    env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    return env


def run(cmd, env, cwd, expect=0):
    """Runs cmd; fails the test unless it exits with expect (None: any code)."""
    print("> %s" % " ".join(cmd), flush=True)
    r = subprocess.run(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if expect is not None and r.returncode != expect:
        sys.stdout.write(r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace"))
        fail("exit code %d, %d expected: %s" % (r.returncode, expect, " ".join(cmd)))
    return r


def fail(message):
    print("FAILED: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def tree(folder):
    """Every file and folder below folder."""
    found = set()
    for root, dirs, files in os.walk(folder):
        found.update(os.path.join(root, name) for name in dirs + files)
    return found


def clean_copy(source, target):
    """The source tree as a clone has it: no build folders (build* at the top,
    or any folder with a CMakeCache.txt, such as the one this test runs in),
    no .git, no caches."""
    def ignore(folder, names):
        top = os.path.abspath(folder) == source
        return [n for n in names if n == "__pycache__" or n.endswith(".egg-info")
                or (top and (n.startswith("build") or n in (".git", "out")))
                or os.path.isfile(os.path.join(folder, n, "CMakeCache.txt"))]
    shutil.copytree(source, target, ignore=ignore)


def venv(path):
    run([sys.executable, "-m", "venv", "--system-site-packages", path], base_env(), WORK)
    python = os.path.join(path, "bin", "python")
    site = run([python, "-c", "import sysconfig; print(sysconfig.get_path('platlib'))"], base_env(),
               WORK).stdout.decode().strip()
    return python, site


def use(python, site, env):
    """The installed package used from outside the tree: its module and
    library, the version, the reads, python -m mpsinp."""
    out = run([python, "-c", CHECK] + FILES, env, OUTSIDE)
    got = json.loads(out.stdout)
    folder = os.path.join(site, "mpsinp")
    check(got["module"] == os.path.join(folder, "__init__.py"), "module loaded from %s" % got["module"])
    check(os.path.dirname(got["library"]) == folder, "library loaded from %s, not the package's folder %s"
          % (got["library"], folder))
    check(got["version"] == VERSION, "installed version %s, CMake's is %s" % (got["version"], VERSION))
    for path, read in zip(FILES, got["reads"]):
        check(read == plain(reference.read(path)), "the installed package read %s otherwise than the "
              "source tree's module" % path)
        check(read["status"] == 0 and read["nrows"] > 0, "%s: status %d" % (path, read["status"]))
    # The library in the package's folder comes before MPSINP_LIBRARY.
    other = dict(env, MPSINP_LIBRARY=os.path.join(WORK, "no-such-folder", "libmpsinp.so.0"))
    got = json.loads(run([python, "-c", CHECK], other, OUTSIDE).stdout)
    check(os.path.dirname(got["library"]) == folder, "with MPSINP_LIBRARY set, library from %s" % got["library"])
    # python -m mpsinp: the text and the exit codes of the source tree's module.
    ref_env = dict(base_env(), MPSINP_LIBRARY=os.environ["MPSINP_LIBRARY"])
    for args, code in ((FILES[1:], 0), ([os.path.join(WORK, "no-such-file.mps")], 2), ([], 2)):
        got = run([python, "-m", "mpsinp"] + args, env, OUTSIDE, expect=code)
        want = run([sys.executable, os.path.join(SOURCE, "python", "mpsinp.py")] + args, ref_env, OUTSIDE,
                   expect=code)
        check((got.stdout, got.stderr) == (want.stdout, want.stderr),
              "python -m mpsinp %s printed\n%s%s\nthe source tree's module\n%s%s" % (
                  " ".join(args), got.stdout.decode(), got.stderr.decode(), want.stdout.decode(),
                  want.stderr.decode()))
    mpsread = os.environ.get("MPSREAD")
    if mpsread:
        got = run([python, "-m", "mpsinp", FILES[1]], env, OUTSIDE)
        want = run([mpsread, FILES[1]], env, OUTSIDE)
        check(got.stdout == want.stdout, "python -m mpsinp and mpsread printed different summaries")


def uninstall(python, env, root, before, extra=(), keep=()):
    """pip uninstall; then nothing below root may be new since before but
    the folders in keep (a user site that the install made)."""
    run([python, "-m", "pip", "uninstall", "-y", "mpsinp"] + list(extra), env, OUTSIDE)
    run([python, "-m", "pip", "show", "mpsinp"], env, OUTSIDE, expect=1)
    left = sorted(tree(root) - before - set(keep))
    check(not left, "left behind by pip uninstall:\n  " + "\n  ".join(left))


shutil.rmtree(WORK, ignore_errors=True)
OUTSIDE = os.path.join(WORK, "outside")  # the working folder of every use: in neither tree
os.makedirs(OUTSIDE)
src = os.path.join(WORK, "src")
clean_copy(SOURCE, src)
copied = {os.path.relpath(p, src) for p in tree(src) if not os.path.isdir(p)}
env = base_env()

# 1, 2: a fresh environment, pip install of the clean copy, the package used.
root1 = os.path.join(WORK, "venv1")
python1, site1 = venv(root1)
before = tree(root1)
run([python1, "-m", "pip", "install", "--no-index", "--no-build-isolation", src], env, OUTSIDE)
show = run([python1, "-m", "pip", "show", "mpsinp"], env, OUTSIDE).stdout.decode()
fields = dict(line.split(": ", 1) for line in show.splitlines() if ": " in line)
check(fields.get("Version") == VERSION, "pip show gives version %s, CMake's is %s" % (fields.get("Version"), VERSION))
check(fields.get("Location") == site1, "pip show gives location %s, not %s" % (fields.get("Location"), site1))
use(python1, site1, env)

# 3: the wheel, from the same copy.
wheels = os.path.join(WORK, "wheels")
run([python1, "-m", "pip", "wheel", "--no-index", "--no-build-isolation", "--no-deps", "-w", wheels, src],
    env, OUTSIDE)
names = os.listdir(wheels)
check(len(names) == 1, "pip wheel made %s" % names)
platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
want = "mpsinp-%s-py3-none-%s.whl" % (VERSION, platform)
check(names[0] == want and platform != "any", "the wheel is %s, not %s" % (names[0], want))
wheel = os.path.join(wheels, names[0])
with zipfile.ZipFile(wheel) as z:
    content = {n: z.read(n) for n in z.namelist()}
package = sorted(n for n in content if not n.startswith("mpsinp-%s.dist-info/" % VERSION))
libraries = [n for n in package if n.startswith("mpsinp/lib")]
check(len(libraries) == 1 and package == sorted(["mpsinp/__init__.py", "mpsinp/__main__.py"] + libraries),
      "the wheel holds %s" % package)
check(content[libraries[0]][:4] == b"\x7fELF" or sys.platform != "linux", "%s is no ELF file" % libraries[0])
with open(os.path.join(SOURCE, "python", "mpsinp.py"), "rb") as f:
    module = f.read()
baked = b'\n_PACKAGE_LIBRARY = "%s"\n' % os.path.basename(libraries[0]).encode()
check(content["mpsinp/__init__.py"] == module.replace(b"\n_PACKAGE_LIBRARY = None\n", baked),
      "the wheel's module is not python/mpsinp.py with the library's name written in")

# 4: the source distribution of the same copy holds the tree and builds the
# same wheel (pip unpacks it in a folder of its own: a build from scratch).
sdists = os.path.join(WORK, "sdist")
run([python1, "-c", "import sys; from setuptools import build_meta; build_meta.build_sdist(sys.argv[1])", sdists],
    env, src)
names = os.listdir(sdists)
check(names == ["mpsinp-%s.tar.gz" % VERSION], "the source distribution is %s" % names)
sdist = os.path.join(sdists, names[0])
with tarfile.open(sdist) as t:
    members = {m.name.split("/", 1)[1] for m in t.getmembers() if m.isfile()}
missed = sorted(copied - members)
check(not missed, "not in the source distribution:\n  " + "\n  ".join(missed))
check(not [m for m in members if m.startswith("build")], "builds in the source distribution")
wheels2 = os.path.join(WORK, "wheels-from-sdist")
run([python1, "-m", "pip", "wheel", "--no-index", "--no-build-isolation", "--no-deps", "-w", wheels2, sdist],
    env, OUTSIDE)
check(os.listdir(wheels2) == [os.path.basename(wheel)], "from the source distribution: %s" % os.listdir(wheels2))
with zipfile.ZipFile(os.path.join(wheels2, os.path.basename(wheel))) as z:
    check(sorted(z.namelist()) == sorted(content) and all(
        z.read(n) == content[n] for n in ("mpsinp/__init__.py", "mpsinp/__main__.py")),
        "the wheel from the source distribution differs from the one from the tree")

# 5: pip uninstall.
uninstall(python1, env, root1, before)

# 6: the wheel alone, the tree gone: into a second environment, and as a
# user install (Debian's python3 takes that with --break-system-packages
# only, though it breaks nothing in a user base of its own).
shutil.rmtree(src)
root2 = os.path.join(WORK, "venv2")
python2, site2 = venv(root2)
before = tree(root2)
run([python2, "-m", "pip", "install", "--no-index", wheel], env, OUTSIDE)
use(python2, site2, env)
uninstall(python2, env, root2, before)

userbase = os.path.join(WORK, "userbase")
user_env = dict(env, PYTHONUSERBASE=userbase)
del user_env["PYTHONNOUSERSITE"]
managed = os.path.exists(os.path.join(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED"))
extra = ["--break-system-packages"] if managed else []
usersite = run([sys.executable, "-c", "import site; print(site.getusersitepackages())"], user_env,
               OUTSIDE).stdout.decode().strip()
run([sys.executable, "-m", "pip", "install", "--user", "--no-index"] + extra + [wheel], user_env, OUTSIDE)
use(sys.executable, usersite, user_env)
made = []  # the user site and the folders above it, up to the user base
folder = usersite
while os.path.abspath(folder) != userbase:
    made.append(folder)
    folder = os.path.dirname(folder)
uninstall(sys.executable, user_env, userbase, set(), extra, made)

shutil.rmtree(WORK)
print("pip package: installed from a clean copy, used, uninstalled; the wheel %s installed into a second "
      "environment and for a user" % names[0])
