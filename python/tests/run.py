"""Runs the module's tests with pytest; exits 77 (a skip for CTest) with the
reason when NumPy, SciPy or pytest is missing."""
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
    print("SKIP: %s has no %s (Debian: apt-get install %s)" % (
        sys.executable, ", ".join(missing), " ".join("python3-" + m for m in missing)))
    sys.exit(77)

import pytest  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
args = sys.argv[1:]
if "--netlib" in args:
    # Only the Netlib comparison, skipped when the files are not there.
    args.remove("--netlib")
    netlib = os.environ.get("MPSINP_NETLIB", "")
    if not os.path.isdir(netlib):
        print("SKIP: Netlib files not found at %r" % netlib)
        sys.exit(77)
    args += ["-k", "netlib"]
else:
    args += ["-k", "not netlib"]
sys.exit(pytest.main(["-q", "-rs", "-p", "no:cacheprovider", here] + args))
