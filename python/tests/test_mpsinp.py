"""Tests of the ctypes module: arrays as the routine returns them, the SciPy
and linprog forms, failures and warnings, the summary of python3 -m mpsinp,
and Netlib files against mpsread --json and their known optima."""

import json
import os
import subprocess
import sys
import warnings

import numpy as np
import pytest
import scipy.sparse as sp

import mpsinp

ROOT = os.environ.get("MPSINP_SOURCE") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "examples", "example.mps")
QP = os.path.join(ROOT, "tests", "data", "qp_small.mps")
TOOLDATA = os.path.join(ROOT, "tests", "tools", "data")
AFIRO = os.path.join(ROOT, "tests", "data", "afiro.mps")
NETLIB = os.environ.get("MPSINP_NETLIB_DIR") or os.path.join(ROOT, "..", "shared", "data", "netlib")
MPSREAD = os.environ.get("MPSREAD")
INF = 1.0e30


def routine(path, infinity=INF):
    """What the C routine returned, through mpsread --json (its own call)."""
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    out = subprocess.run([MPSREAD, "--json", "--infinity", repr(infinity), path], capture_output=True, check=False)
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout.decode("ascii"))


def test_example_arrays():
    p = mpsinp.read(EXAMPLE, infinity=INF)
    assert (p.status, p.message) == (0, "")
    assert (p.nrows, p.ncols, p.nnz, p.nqcols, p.nqnz) == (4, 4, 8, 0, 0)
    assert p.rowind.dtype == np.int32 and p.values.dtype == np.float64
    np.testing.assert_array_equal(p.rowind, [1, 2, 1, 3, 4, 3, 2, 4])
    np.testing.assert_array_equal(p.values, [1, 1, 1, -1, 2.5, 1, 3, -1])
    np.testing.assert_array_equal(p.colcount, [2, 2, 2, 2])
    np.testing.assert_array_equal(p.qcolcount, [0, 0, 0, 0, 9])
    np.testing.assert_array_equal(p.cost, [1, 2, -1.5, 0])
    np.testing.assert_array_equal(p.rhs, [4, 1, 7, 9.5])
    # columns X1..X4, then rows LIM1 (L, range 2.5), LIM2 (G), MYEQN (E), LIM3 (L)
    np.testing.assert_array_equal(p.lower, [0, -1, -INF, -INF, -2.5, 0, 0, -INF])
    np.testing.assert_array_equal(p.upper, [4, 1, INF, 0, 0, INF, 0, 0])


def test_example_scipy():
    s = mpsinp.read(EXAMPLE, infinity=INF).to_scipy()
    assert isinstance(s.A, sp.csc_matrix) and s.A.shape == (4, 4)
    dense = np.array([[1, 1, 0, 0],
                      [1, 0, 0, 3],
                      [0, -1, 1, 0],
                      [0, 0, 2.5, -1]])
    np.testing.assert_array_equal(s.A.toarray(), dense)
    np.testing.assert_array_equal(s.c, [1, 2, -1.5, 0])
    # absolute row bounds: rhs added, infinite bounds kept
    np.testing.assert_array_equal(s.row_lower, [1.5, 1, 7, -INF])
    np.testing.assert_array_equal(s.row_upper, [4, INF, 7, 9.5])
    np.testing.assert_array_equal(s.col_lower, [0, -1, -INF, -INF])
    np.testing.assert_array_equal(s.col_upper, [4, 1, INF, 0])
    assert s.Q.shape == (4, 4) and s.Q.nnz == 0


def test_default_infinity_is_inf():
    s = mpsinp.read(EXAMPLE).to_scipy()
    assert s.row_upper[1] == np.inf and s.row_lower[3] == -np.inf and s.col_lower[2] == -np.inf


def test_quadratic_lower_and_symmetric():
    p = mpsinp.read(QP, infinity=INF)
    assert (p.ncols, p.nnz, p.nqcols, p.nqnz) == (4, 8, 4, 5)
    s = p.to_scipy()
    # columns X, Y, Z, then the F column of row DEV (entry -1.0, diagonal 1.0)
    lower = np.array([[2, 0, 0, 0],
                      [0.5, 1, 0, 0],
                      [0, 0, 4, 0],
                      [0, 0, 0, 1]])
    np.testing.assert_array_equal(s.Q.toarray(), lower)
    np.testing.assert_array_equal(p.quadratic(symmetric=True).toarray(), lower + np.tril(lower, -1).T)
    np.testing.assert_array_equal(s.A.toarray()[:, 3], [0, 0, -1])
    assert s.col_lower[3] == -INF and s.col_upper[3] == INF
    # the F row is an equality row at its rhs 0.5
    assert (s.row_lower[2], s.row_upper[2]) == (0.5, 0.5)


@pytest.mark.parametrize("name,status,text", [
    ("missing.mps", -1, "File not found:"),
    ("no_objective.mps", -1, "No objective function !"),
    ("qp_backwards.mps", -1, "Wrong column order in QUADOBJ"),
])
def test_failures_raise(name, status, text):
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(os.path.join(TOOLDATA, name))
    assert e.value.status == status and e.value.message.startswith(text)
    assert text in str(e.value)


def test_capacity_given_by_caller():
    with pytest.raises(mpsinp.MpsError, match="To many rows") as e:
        mpsinp.read(EXAMPLE, maxrows=2)
    assert e.value.problem.nrows == 3  # counted up before the test
    p = mpsinp.read(EXAMPLE, maxrows=2, check=False)
    assert p.status == -1 and p.message == "To many rows."


def test_warning_is_visible():
    with pytest.warns(mpsinp.MpsWarning, match="Duplicate entry in Quadobj:X        Y"):
        p = mpsinp.read(os.path.join(TOOLDATA, "qp_duplicate.mps"))
    assert p.status == 0 and p.nqnz == 4


def test_no_warning_on_clean_file():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        mpsinp.read(QP)


def test_path_too_long():
    with pytest.raises(ValueError, match="longer than 99"):
        mpsinp.read("x" * 100)


def test_counted_capacities():
    # 4 ROWS records (one of type F), 5 COLUMNS and 3 QUADOBJ records
    n = mpsinp.count(QP)
    assert n == mpsinp.Counts(rowrecs=4, frows=1, colrecs=5, quadrecs=3)
    assert mpsinp.capacities(n) == (4, 6, 19)


@pytest.mark.parametrize("path", [EXAMPLE, QP, os.path.join(TOOLDATA, "qp_duplicate.mps")])
def test_same_as_mpsread(path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        p = mpsinp.read(path, infinity=INF)
    j = routine(path)
    for k in ("status", "nrows", "ncols", "nnz", "nqcols", "nqnz"):
        assert getattr(p, k) == j[k], k
    assert p.message == j["message"]
    for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
        np.testing.assert_array_equal(getattr(p, k), j[k], err_msg=k)


def netlib_files():
    if not os.path.isdir(NETLIB):
        return []
    return sorted(f for f in os.listdir(NETLIB) if f.endswith(".mps"))


@pytest.mark.skipif(not os.path.isdir(NETLIB), reason="Netlib files not found at %s" % NETLIB)
@pytest.mark.parametrize("name", netlib_files())
def test_netlib_csc_matches_routine(name):
    path = os.path.join(NETLIB, name)
    j = routine(path)
    s = mpsinp.read(path, infinity=INF).to_scipy()
    m, n, nz = j["nrows"], j["ncols"], j["nnz"]
    assert isinstance(s.A, sp.csc_matrix) and s.A.shape == (m, n) and s.A.nnz == nz
    # the entries, column by column, as the routine stored them
    starts = np.concatenate([[0], np.cumsum(j["colcount"])])
    np.testing.assert_array_equal(s.A.indptr, starts)
    np.testing.assert_array_equal(s.A.indices, np.array(j["rowind"][:nz]) - 1)
    np.testing.assert_array_equal(s.A.data, j["values"][:nz])
    # and as a matrix: every entry at its (row, column)
    cols = np.repeat(np.arange(n), j["colcount"])
    ref = sp.coo_matrix((j["values"][:nz], (np.array(j["rowind"][:nz]) - 1, cols)), shape=(m, n))
    assert abs(s.A - ref).max() == 0 if nz else True
    lower, upper, rhs = (np.array(j[k]) for k in ("lower", "upper", "rhs"))
    np.testing.assert_array_equal(s.col_lower, lower[:n])
    np.testing.assert_array_equal(s.col_upper, upper[:n])
    np.testing.assert_array_equal(s.rhs, rhs)
    np.testing.assert_array_equal(s.row_lower, np.where(lower[n:] == -INF, -INF, rhs + lower[n:]))
    np.testing.assert_array_equal(s.row_upper, np.where(upper[n:] == INF, INF, rhs + upper[n:]))
    np.testing.assert_array_equal(s.c, j["cost"])


ROWS = b"ROWS\n N  OBJ\n G  R1\n F  R2\n"
COLS = (b"COLUMNS\n"
        b"    X         OBJ                1.0   R1                 1.0\n"
        b"    Y         R1                 1.0   R2                 1.0\n")
QUAD = (b"QUADOBJ\n"
        b"    X         X                  1.0   Y                  0.5\n"
        b"    Y         Y                  2.0\n")


@pytest.mark.parametrize("name,text", [
    ("plain", b"NAME P\n" + ROWS + COLS + b"RHS\n" + QUAD + b"ENDATA\n"),
    ("crlf", b"NAME P\r\nROWS\r\n N  OBJ\r\n F\r\nCOLUMNS\r\n    X         OBJ    1.0\r\nRHS\r\nENDATA\r\n"),
    ("cr inside", b"NAME P\nROWS\n N  OBJ\n F\rX\nCOLUMNS\nRHS\nENDATA\n"),
    ("comments", b"COL*\n* c\nNAME P\n\n*ROWS\nROWS\n N  OBJ\n  *x\n   \nCOLUMNS\n* x\nRHS\nENDATA\n"),
    ("bounds in columns", b"NAME P\nROWS\n N  OBJ\nCOLUMNS\nBOUNDS\n UP BND       X    1.0\nENDATA\n"),
    ("ctrl-z", b"NAME P\n" + ROWS + COLS + b"RHS\nEND\x1aATA\n" + QUAD),
    ("after endata", b"NAME P\n" + ROWS + COLS + b"RHS\nENDATA\n" + COLS + QUAD),
    ("last line", b"NAME P\n" + ROWS + COLS + b"RHS\n" + QUAD + b"ENDATA"),
])
def test_capacities_as_mpsread_chooses(tmp_path, name, text):
    # The module's first pass and the C++ layer's give the same capacities.
    path = str(tmp_path / "f.mps")
    with open(path, "wb") as f:
        f.write(text)
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    out = subprocess.run([MPSREAD, "--json", path], capture_output=True, check=False)
    j = json.loads(out.stdout.decode("ascii"))
    assert mpsinp.capacities(mpsinp.count(path)) == (j["maxrows"], j["maxcols"], j["maxnz"])


# ---- to_linprog ------------------------------------------------------------

def test_linprog_afiro_optimum():
    from scipy.optimize import linprog
    r = linprog(**mpsinp.read(AFIRO).to_linprog())
    assert r.status == 0
    assert abs(r.fun - -464.75314286) < 1e-7


@pytest.mark.parametrize("infinity", [np.inf, INF])
def test_linprog_example_rows_and_bounds(infinity):
    k = mpsinp.read(EXAMPLE, infinity=infinity).to_linprog()
    np.testing.assert_array_equal(k["c"], [1, 2, -1.5, 0])
    # MYEQN (E; its range is ignored) is the one equality row
    np.testing.assert_array_equal(k["A_eq"].toarray(), [[0, -1, 1, 0]])
    np.testing.assert_array_equal(k["b_eq"], [7])
    # upper bounds of LIM1 (L, range 2.5) and LIM3 (L), then the lower
    # bounds of LIM1 and LIM2 (G) as rows of -A
    np.testing.assert_array_equal(k["A_ub"].toarray(), [[1, 1, 0, 0],
                                                        [0, 0, 2.5, -1],
                                                        [-1, -1, 0, 0],
                                                        [-1, 0, 0, -3]])
    np.testing.assert_array_equal(k["b_ub"], [4, 9.5, -1.5, -1])
    # UP 4 on X1, LO -1 and UP 1 on X2, FR on X3, MI on X4: (-inf, 0]
    assert k["bounds"] == [(0.0, 4.0), (-1.0, 1.0), (None, None), (None, 0.0)]


def test_linprog_example_is_infeasible():
    # LIM3 and MYEQN need X4 >= 8 + 2.5 X2 >= 5.5, and MI leaves X4 <= 0.
    from scipy.optimize import linprog
    assert linprog(**mpsinp.read(EXAMPLE).to_linprog()).status == 2


def test_linprog_free_and_ranged_rows(tmp_path):
    # A later N row is a free row and is left out; a G row with range 2 and
    # an E row make one row of A_ub each way and one of A_eq.
    path = tmp_path / "rows.mps"
    path.write_bytes(b"NAME          ROWS\n"
                     b"ROWS\n N  OBJ\n G  R1\n N  FREE\n E  R2\n"
                     b"COLUMNS\n"
                     b"    X         OBJ                1.0   R1                 1.0\n"
                     b"    X         FREE               5.0   R2                 1.0\n"
                     b"    Y         OBJ                1.0   R1                 1.0\n"
                     b"RHS\n    RHS       R1                 3.0   R2                 1.0\n"
                     b"RANGES\n    RNG       R1                 2.0\n"
                     b"ENDATA\n")
    p = mpsinp.read(str(path))
    assert p.nrows == 3
    k = p.to_linprog()
    np.testing.assert_array_equal(k["A_ub"].toarray(), [[1, 1], [-1, -1]])
    np.testing.assert_array_equal(k["b_ub"], [5, -3])
    np.testing.assert_array_equal(k["A_eq"].toarray(), [[1, 0]])
    np.testing.assert_array_equal(k["b_eq"], [1])
    from scipy.optimize import linprog
    r = linprog(**k)
    assert r.status == 0 and abs(r.fun - 3) < 1e-9


def test_linprog_refuses_quadratic():
    p = mpsinp.read(QP)
    with pytest.raises(ValueError, match="quadratic objective"):
        p.to_linprog()


# ---- python3 -m mpsinp -----------------------------------------------------

@pytest.mark.parametrize("path", [EXAMPLE, QP, AFIRO, os.path.join(ROOT, "tests", "data", "adlittle.mps")] +
                         [os.path.join(TOOLDATA, n) for n in ("qp_duplicate.mps", "qp_backwards.mps",
                                                               "no_objective.mps", "missing.mps")])
def test_summary_as_mpsread(path):
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(mpsinp.__file__)))
    py = subprocess.run([sys.executable, "-m", "mpsinp", path], capture_output=True, env=env, check=False)
    c = subprocess.run([MPSREAD, path], capture_output=True, check=False)
    assert py.stderr == b""
    assert (py.returncode, py.stdout) == (c.returncode, c.stdout)
    assert py.stdout.startswith(b"file ")


# ---- Netlib optima -----------------------------------------------------------

# Optimal values published with the Netlib LP collection (the objective row's
# RHS left out, as the routine leaves it out).
OPTIMA = {
    "25fv47.mps": 5.5018458883e+03, "80bau3b.mps": 9.8722419241e+05, "adlittle.mps": 2.2549496316e+05,
    "afiro.mps": -4.6475314286e+02, "e226.mps": -1.8751929066e+01, "greenbea.mps": -7.2555248130e+07,
    "israel.mps": -8.9664482186e+05, "perold.mps": -9.3807552782e+03, "scrs8.mps": 9.0429695380e+02,
    "shell.mps": 1.2088253460e+09, "stair.mps": -2.5126695119e+02, "standata.mps": 1.2576995000e+03,
    "standgub.mps": 1.2576995000e+03, "standmps.mps": 1.4060175000e+03,
}


def netlib_sets():
    # MANIFEST.tsv: file, bytes, set (netlib-lp or netlib-infeas), ...
    path = os.path.join(NETLIB, "MANIFEST.tsv")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        rows = [line.rstrip("\n").split("\t") for line in f][1:]
    return {r[0]: r[2] for r in rows if len(r) > 2}


@pytest.mark.skipif(not os.path.isdir(NETLIB), reason="Netlib files not found at %s" % NETLIB)
@pytest.mark.parametrize("name", netlib_files())
def test_netlib_linprog(name):
    from scipy.optimize import linprog
    r = linprog(**mpsinp.read(os.path.join(NETLIB, name)).to_linprog())
    kind = netlib_sets().get(name)
    if kind == "netlib-infeas":
        assert r.status == 2, r.message
    else:
        assert r.status == 0, r.message
        if name in OPTIMA:
            assert abs(r.fun - OPTIMA[name]) <= 1e-8 * abs(OPTIMA[name]), r.fun
