"""Read an MPS file from Python and look at it with SciPy.

usage: python3 example.py FILE
"""
import sys

try:
    import numpy as np
    import scipy.sparse  # noqa: F401
except ImportError as e:
    print("SKIPPED: %s (Debian: apt-get install python3-numpy python3-scipy)" % e)
    sys.exit(77)

import mpsinp

p = mpsinp.read(sys.argv[1])              # MpsError on status -1/-2, MpsWarning on a skipped entry
s = p.to_scipy()                          # A: CSC, Q: lower triangle (symmetric=True mirrors it)
print("%d rows, %d columns, %d entries, %d quadratic" % (p.nrows, p.ncols, p.nnz, p.nqnz))
print("A is %s with %d entries" % (s.A.shape, s.A.nnz))
x = np.clip(np.zeros(p.ncols), s.col_lower, s.col_upper)   # a point within the column bounds
print("row activities at x:", s.A @ x)
print("objective at x:", s.c @ x + 0.5 * x @ (p.quadratic(symmetric=True) @ x))
