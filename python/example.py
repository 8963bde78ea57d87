"""Read an MPS file from Python and look at it with SciPy.

usage: python3 example.py FILE

From the source tree, after the Quick start: python3 python/example.py
examples/example.mps (the library is found in build/).
"""
import os
import sys

try:
    import numpy as np
    import scipy.sparse  # noqa: F401
except ImportError as e:
    print("SKIPPED: %s (Debian: apt-get install python3-numpy python3-scipy)" % e)
    sys.exit(77)

# The library of the Quick start's build folder (build/ in the source tree),
# unless MPSINP_LIBRARY names one.
built = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "libmpsinp.so.0")
if not os.environ.get("MPSINP_LIBRARY") and os.path.exists(built):
    os.environ["MPSINP_LIBRARY"] = os.path.normpath(built)

import mpsinp  # noqa: E402

p = mpsinp.read(sys.argv[1])              # MpsError on status -1/-2, MpsWarning on a skipped entry or a note
s = p.to_scipy()                          # A: CSC, Q: lower triangle (symmetric=True mirrors it)
print("%d rows, %d columns, %d entries, %d quadratic" % (p.nrows, p.ncols, p.nnz, p.nqnz))
print("A is %s with %d entries" % (s.A.shape, s.A.nnz))
x = np.clip(np.zeros(p.ncols), s.col_lower, s.col_upper)   # a point within the column bounds
print("row activities at x:", s.A @ x)
print("objective at x:", s.c @ x + 0.5 * x @ (p.quadratic(symmetric=True) @ x) + p.objective_constant)
print("problem %r, objective row %r (%s)" % (p.name, p.objective_name, "maximise" if p.sense < 0 else "minimise"))
print("rows:", ", ".join(p.row_names[:5]) + (", ..." if p.nrows > 5 else ""))    # names decoded on access
print("columns:", ", ".join(p.col_names[:5]) + (", ..." if p.ncols > 5 else ""))
print("%d integer columns, %d marker columns left out" % (p.integrality.sum(), p.marker_columns))
