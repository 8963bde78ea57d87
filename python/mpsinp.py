"""Read fixed-column MPS files (linear and quadratic programmes) into NumPy
arrays through the mpsinp shared library, with ctypes; no compiled extension.

    import mpsinp
    p = mpsinp.read("afiro.mps")          # a Problem of NumPy arrays
    s = p.to_scipy()                      # CSC matrix, bounds, costs, Q
    # s.A @ x, s.row_lower <= A x <= s.row_upper, s.col_lower <= x <= s.col_upper

The library is found, in this order, at the path in the environment variable
MPSINP_LIBRARY, next to this file, or through the system's loader.

read() raises MpsError when the routine returns status -1 (the file, its
contents or a capacity) or -2 (working storage), and passes a quadratic
warning (status 0 with a message: a QUADOBJ entry was skipped) to
warnings.warn as an MpsWarning.

Arrays keep the routine's numbering: rowind holds row and column numbers
counted from 1. to_scipy() converts to the 0-based indices of SciPy.
"""

import ctypes
import ctypes.util
import os
import platform
import struct
import sys
import warnings
from collections import namedtuple

import numpy as np

__all__ = ["read", "count", "capacities", "Problem", "ScipyProblem", "MpsError", "MpsWarning", "library"]

TEXTLEN = 99


class MpsError(Exception):
    """The routine refused the file. status is -1 (file, contents or
    capacity) or -2 (working storage); message is its text without trailing
    blanks; problem holds the arrays as the routine left them."""

    def __init__(self, status, message, problem=None):
        super().__init__("mpsinp status %d: %s" % (status, message))
        self.status = status
        self.message = message
        self.problem = problem


class MpsWarning(UserWarning):
    """A quadratic record was skipped; the problem was still read."""


class _Text(ctypes.Structure):
    # A text argument: address of the characters and a length (never read).
    _fields_ = [("addr", ctypes.POINTER(ctypes.c_char)), ("len", ctypes.c_int32)]


_i32p = ctypes.POINTER(ctypes.c_int32)
_f64p = ctypes.POINTER(ctypes.c_double)
_lib = None


def _candidates():
    env = os.environ.get("MPSINP_LIBRARY")
    if env:
        yield env
        return
    here = os.path.dirname(os.path.abspath(__file__))
    for name in ("libmpsinp.so", "libmpsinp.so.0", "mpsinp.dll", "libmpsinp.dll", "libmpsinp.dylib"):
        path = os.path.join(here, name)
        if os.path.exists(path):
            yield path
    found = ctypes.util.find_library("mpsinp")
    if found:
        yield found
    yield "libmpsinp.so.0"


def library():
    """The loaded library (loaded on first use)."""
    global _lib
    if _lib is not None:
        return _lib
    x86_32 = struct.calcsize("P") == 4 and platform.machine().lower() in ("i386", "i486", "i586", "i686", "x86")
    errors = []
    for path in _candidates():
        try:
            if sys.platform == "win32" and struct.calcsize("P") == 4:
                lib = ctypes.WinDLL(path)  # the standard (callee pops) convention
            elif x86_32:
                raise OSError("the 32-bit x86 library uses the standard calling convention, "
                              "which ctypes calls on Windows only")
            else:
                lib = ctypes.CDLL(path)
        except OSError as e:
            errors.append("%s: %s" % (path, e))
            continue
        f = lib.mpsinp
        f.restype = None
        f.argtypes = [ctypes.POINTER(_Text)] + [_i32p] * 5 + [_i32p] + [_f64p] * 4 + [_i32p] * 2 + [_f64p] + \
            [_i32p] * 3 + [_f64p] + [_i32p] + [ctypes.POINTER(_Text)]
        _lib = lib
        return lib
    raise OSError("libmpsinp not found (set MPSINP_LIBRARY to its path):\n  " + "\n  ".join(errors))


# ---- capacities from a first pass over the file ---------------------------

Counts = namedtuple("Counts", "rowrecs frows colrecs quadrecs")
Counts.__doc__ = "Records per section as the routine will read them; frows: rows of type F."


def _lines(data):
    # Lines as the routine's reader forms them: a Ctrl-Z ends the file, a
    # line feed a line, a carriage return before the line feed is dropped.
    z = data.find(b"\x1a")
    if z >= 0:
        data = data[:z]
    parts = data.split(b"\n")
    last = parts.pop()
    for line in parts:
        yield line[:-1] if line.endswith(b"\r") else line
    if last:
        yield last


def count(path):
    """Counts the records of the ROWS, COLUMNS and QUADOBJ sections."""
    with open(os.fsencode(path).strip(b" "), "rb") as f:
        data = f.read()
    rowrecs = frows = colrecs = quadrecs = 0
    state = "name"
    for line in _lines(data):
        head = line[:4].ljust(4)
        if state == "name":
            if b"*" not in head:
                state = "header" if head == b"NAME" else "done"
            continue
        if b"*" in head[:3] or not line[:64].strip(b" "):
            continue  # comment or blank line
        code = head[:3]
        if state == "header":
            state = "rows" if code == b"ROW" else "done"
        elif state == "rows":
            if code == b"COL":
                state = "columns"
            else:
                rowrecs += 1
                frows += code in (b" F ", b"  F")
        elif state == "columns":
            if code == b"RHS":
                state = "rhs"
            else:
                colrecs += 1
        elif state == "rhs":  # RHS, RANGES, BOUNDS: they count nothing
            if code == b"QUA":
                state = "quad"
            elif code == b"END":
                state = "done"
        elif state == "quad":
            if code == b"END":
                state = "done"
            else:
                quadrecs += 1
        if state == "done":
            break
    return Counts(rowrecs, frows, colrecs, quadrecs)


def capacities(counts):
    """(maxrows, maxcols, maxnz) that fit every file with these counts: one
    row per ROWS record, one column per COLUMNS record and F row, two entries
    per COLUMNS and QUADOBJ record and per F row, and the one position that
    the quadratic section and the F-row step never fill."""
    c = counts
    caps = (c.rowrecs, c.colrecs + c.frows, 2 * (c.colrecs + c.frows + c.quadrecs) + 1)
    if max(caps) >= 2**30:  # maxcols + maxrows must stay within 32 bits
        raise ValueError("problem too large for 32-bit capacities: %r" % (c,))
    return tuple(max(1, v) for v in caps)


# ---- the call --------------------------------------------------------------

class Problem:
    """What one call returned. After status 0 the arrays have the lengths
    that the counts give: rowind/values nnz + nqnz (matrix entries, then the
    quadratic lower triangle), rhs nrows, lower/upper ncols + nrows (column
    bounds, then row bounds relative to rhs), colcount ncols, qcolcount
    ncols + 1 (counts, then the position after the last quadratic entry),
    cost ncols."""

    def __init__(self, **kw):
        self.__dict__.update(kw)

    def __repr__(self):
        return "<mpsinp.Problem %d rows, %d columns, %d entries, %d quadratic, status %d>" % (
            self.nrows, self.ncols, self.nnz, self.nqnz, self.status)

    def matrix(self):
        """The constraint matrix as a scipy.sparse CSC matrix, nrows x ncols."""
        import scipy.sparse as sp
        indptr = np.zeros(self.ncols + 1, dtype=np.int64)
        np.cumsum(self.colcount, out=indptr[1:])
        return sp.csc_matrix((self.values[:self.nnz].copy(), self.rowind[:self.nnz] - 1, indptr),
                             shape=(self.nrows, self.ncols))

    def quadratic(self, symmetric=False):
        """The quadratic objective matrix, ncols x ncols, CSC. As stored it is
        the lower triangle (diagonal included, each element once); with
        symmetric=True the upper triangle is mirrored in. The file's
        convention decides whether the objective holds x'Qx or x'Qx/2 (the
        common one for QUADOBJ is c'x + x'Qx/2 with Q the symmetric matrix)."""
        import scipy.sparse as sp
        n = self.ncols
        indptr = np.zeros(n + 1, dtype=np.int64)
        np.cumsum(self.qcolcount[:n], out=indptr[1:])
        q = sp.csc_matrix((self.values[self.nnz:].copy(), self.rowind[self.nnz:] - 1, indptr), shape=(n, n))
        if symmetric:
            q = (q + sp.triu(q.T, k=1)).tocsc()
        return q

    def to_scipy(self, symmetric=False):
        """ScipyProblem: A (CSC), c, column bounds, row bounds as absolute
        values (rhs added; an infinite bound stays +-infinity), rhs and Q
        (lower triangle, or symmetric)."""
        r = self.ncols
        inf = self.infinity
        lo_rel, up_rel = self.lower[r:], self.upper[r:]
        row_lower = np.where(lo_rel == -inf, -inf, self.rhs + lo_rel)
        row_upper = np.where(up_rel == inf, inf, self.rhs + up_rel)
        return ScipyProblem(A=self.matrix(), c=self.cost.copy(), col_lower=self.lower[:r].copy(),
                            col_upper=self.upper[:r].copy(), row_lower=row_lower, row_upper=row_upper,
                            rhs=self.rhs.copy(), Q=self.quadratic(symmetric), infinity=inf)


ScipyProblem = namedtuple("ScipyProblem", "A c col_lower col_upper row_lower row_upper rhs Q infinity")


def _text(raw=b""):
    buf = ctypes.create_string_buffer(raw.ljust(TEXTLEN, b" "), TEXTLEN)
    return buf, _Text(ctypes.cast(buf, ctypes.POINTER(ctypes.c_char)), TEXTLEN)


def read(path, infinity=np.inf, maxrows=None, maxcols=None, maxnz=None, check=True):
    """Reads the MPS file at path. Capacities not given come from a first
    pass over the file (count, capacities), so that no capacity message can
    occur. infinity is the value written for an infinite bound. With
    check=False a status of -1 or -2 returns the Problem instead of raising
    MpsError, and no warning is issued."""
    raw = os.fsencode(path)
    if len(raw) > TEXTLEN:
        raise ValueError("path longer than %d bytes: %r" % (TEXTLEN, path))
    if b"\0" in raw:
        raise ValueError("path holds a NUL byte: %r" % (path,))
    if maxrows is None or maxcols is None or maxnz is None:
        try:
            caps = capacities(count(raw))
        except OSError:
            caps = (1, 1, 1)  # the routine reports the file itself
        maxrows = caps[0] if maxrows is None else maxrows
        maxcols = caps[1] if maxcols is None else maxcols
        maxnz = caps[2] if maxnz is None else maxnz
    for v in (maxrows, maxcols, maxnz):
        if not -2**31 <= int(v) < 2**31:
            raise ValueError("capacity outside 32 bits: %r" % (v,))
    mr, mc, mz = (max(0, int(v)) for v in (maxrows, maxcols, maxnz))

    # One spare element each keeps the addresses valid for a capacity of 0.
    rowind = np.zeros(mz + 1, dtype=np.int32)
    values = np.zeros(mz + 1, dtype=np.float64)
    rhs = np.zeros(mr + 1, dtype=np.float64)
    lower = np.zeros(mc + mr + 1, dtype=np.float64)
    upper = np.zeros(mc + mr + 1, dtype=np.float64)
    colcount = np.zeros(mc + 1, dtype=np.int32)
    qcolcount = np.zeros(mc + 1, dtype=np.int32)
    cost = np.zeros(mc + 1, dtype=np.float64)
    nrows, ncols, nnz, nqcols, nqnz, status = (ctypes.c_int32(0) for _ in range(6))
    fbuf, ftext = _text(raw)
    mbuf, mtext = _text()
    inf = ctypes.c_double(infinity)
    cmr, cmc, cmz = ctypes.c_int32(maxrows), ctypes.c_int32(maxcols), ctypes.c_int32(maxnz)

    def i32(a):
        return a.ctypes.data_as(_i32p)

    def f64(a):
        return a.ctypes.data_as(_f64p)

    ref = ctypes.byref
    library().mpsinp(ref(ftext), ref(nrows), ref(ncols), ref(nnz), ref(nqcols), ref(nqnz), i32(rowind),
                     f64(values), f64(rhs), f64(lower), f64(upper), i32(colcount), i32(qcolcount), ref(inf),
                     ref(cmr), ref(cmc), ref(cmz), f64(cost), ref(status), ref(mtext))

    message = mbuf.raw[:TEXTLEN].rstrip(b" ").decode("latin-1")
    p = Problem(status=status.value, message=message, infinity=float(infinity),
                capacities=(maxrows, maxcols, maxnz), nrows=nrows.value, ncols=ncols.value, nnz=nnz.value,
                nqcols=nqcols.value, nqnz=nqnz.value)
    if p.status == 0:
        r, c = p.nrows, p.ncols
        p.rowind, p.values = rowind[:p.nnz + p.nqnz], values[:p.nnz + p.nqnz]
        p.rhs, p.lower, p.upper = rhs[:r], lower[:c + r], upper[:c + r]
        p.colcount, p.qcolcount, p.cost = colcount[:c], qcolcount[:c + 1], cost[:c]
    else:
        p.rowind, p.values, p.rhs = rowind[:mz], values[:mz], rhs[:mr]
        p.lower, p.upper = lower[:mc + mr], upper[:mc + mr]
        p.colcount, p.qcolcount, p.cost = colcount[:mc], qcolcount, cost[:mc]
    if check:
        if p.status != 0:
            raise MpsError(p.status, p.message, p)
        if p.message:
            warnings.warn(MpsWarning(p.message), stacklevel=2)
    return p
