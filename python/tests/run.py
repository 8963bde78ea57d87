"""Runs the module's tests with pytest; prints "SKIPPED: reason" and exits 77
(a skip for CTest) when NumPy, SciPy or pytest is missing, and with --netlib
when there is no Netlib folder, or when the tests passed but some of the
files of tests/netlib.tsv are not in it (they are named).

The Netlib folder: the environment variable MPSINP_NETLIB_DIR when set, else
the folder configured (CMake cache variable MPSINP_NETLIB_DIR, passed as
MPSINP_NETLIB_CONFIGURED), else ../shared/data/netlib beside the sources."""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

missing = []
for name in ("numpy", "scipy", "pytest"):
    try:
        __import__(name)
    except ImportError:
        missing.append(name)
if missing:
    print("SKIPPED: %s has no %s (Debian: apt-get install %s)" % (
        sys.executable, ", ".join(missing), " ".join("python3-" + m for m in missing)))
    sys.exit(77)

import pytest  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
source = os.environ.get("MPSINP_SOURCE") or os.path.dirname(os.path.dirname(here))
netlib = (os.environ.get("MPSINP_NETLIB_DIR") or os.environ.get("MPSINP_NETLIB_CONFIGURED")
          or os.path.normpath(os.path.join(source, "..", "shared", "data", "netlib")))
os.environ["MPSINP_NETLIB_DIR"] = netlib  # the tests' folder
args = sys.argv[1:]
if "--netlib" in args:
    # Only the Netlib tests, skipped when the files are not there.
    args.remove("--netlib")
    if not os.path.isdir(netlib):
        print("SKIPPED: no Netlib folder at %s (%s)" % (netlib, os.environ.get(
            "MPSINP_NETLIB_HINT", "set MPSINP_NETLIB_DIR in the environment when running the tests")))
        sys.exit(77)
    args += ["-k", "netlib"]
    with open(os.path.join(source, "tests", "netlib.tsv")) as f:
        names = [line.split("\t")[0] for line in f if line.strip() and not line.startswith("#")][1:]
    missing = [n for n in names if not os.path.isfile(os.path.join(netlib, n))]
    rc = pytest.main(["-q", "-rs", "-p", "no:cacheprovider", here] + args)
    if rc == 0 and missing:
        print("SKIPPED: not in the Netlib folder %s: %s (%s)" % (netlib, " ".join(missing), os.environ.get(
            "MPSINP_NETLIB_HINT", "set MPSINP_NETLIB_DIR in the environment when running the tests")))
        sys.exit(77)
    sys.exit(rc)
args += ["-k", "not netlib"]
sys.exit(pytest.main(["-q", "-rs", "-p", "no:cacheprovider", here] + args))
