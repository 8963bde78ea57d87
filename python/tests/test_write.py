"""Tests of the writer from Python: Problem.write gives back, through read(),
the same problem bit for bit on every bundled file (arrays, names, kinds,
sense, objective constant), in every layout and gzip; mpsinp.write takes
what scipy.optimize.linprog and milp take, and read(path).to_milp() gives it
back; the layout's refusals raise MpsError with the writer's message."""

import glob
import os
import warnings

import numpy as np
import pytest

import mpsinp

ROOT = os.environ.get("MPSINP_SOURCE") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
ARRAYS = ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost", "colkind",
          "integrality")


def bundled():
    files = []
    for d in (os.path.join(ROOT, "tests", "data"), os.path.join(ROOT, "examples"), os.path.join(HERE, "data"),
              os.path.join(ROOT, "tests", "tools", "data")):
        files += sorted(glob.glob(os.path.join(d, "*.mps*")))
    return files


def quiet_read(path, **kw):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return mpsinp.read(path, check=False, **kw)


def same(a, b):
    """The two problems hold the same model, bit for bit; a column free
    without a bound record (an F row's column) may come back named by its
    FR record (KIND_BOUNDED)."""
    assert (a.nrows, a.ncols, a.nnz, a.nqnz, a.sense) == (b.nrows, b.ncols, b.nnz, b.nqnz, b.sense)
    for k in ARRAYS:
        x, y = np.asarray(getattr(a, k)), np.asarray(getattr(b, k))
        if k == "colkind":
            free = (a.lower[:a.ncols] == -a.infinity) & (a.upper[:a.ncols] == a.infinity)
            x, y = np.where(free, x & ~mpsinp.KIND_BOUNDED, x), np.where(free, y & ~mpsinp.KIND_BOUNDED, y)
        assert x.tobytes() == y.tobytes(), k
    assert list(a.row_names) == list(b.row_names)
    assert list(a.col_names) == list(b.col_names)
    for k in ("name", "objective_name", "rhs_name", "ranges_name", "bounds_name"):
        assert getattr(a, k) == getattr(b, k), k
    assert np.float64(a.objective_constant).tobytes() == np.float64(b.objective_constant).tobytes()


@pytest.mark.parametrize("path", bundled(), ids=os.path.basename)
@pytest.mark.parametrize("layout", ["auto", "free", "gz"])
def test_round_trip_of_every_bundled_file(path, layout, tmp_path):
    a = quiet_read(path)
    if a.status != 0:
        pytest.skip("a file of a failure case")
    out = str(tmp_path / ("out.mps.gz" if layout == "gz" else "out.mps"))
    if a.quadratic_constraints or a.sos or a.cones or a.indicators:
        # Sections the writer does not write: refused, nothing written.
        with pytest.raises(mpsinp.MpsError) as e:
            a.write(out, format="free" if layout == "free" else "auto")
        assert e.value.message.startswith("The writer does not write ")
        assert not os.path.exists(out)
        return
    a.write(out, format="free" if layout == "free" else "auto")
    b = quiet_read(out)
    assert b.status == 0, b.message
    same(a, b)
    # Written again: the same bytes.
    again = str(tmp_path / ("again.mps.gz" if layout == "gz" else "again.mps"))
    b.write(again, format="free" if layout == "free" else "auto")
    if layout != "gz":
        assert open(out, "rb").read() == open(again, "rb").read()
    else:  # gzip, or the plain bytes of a library built without zlib
        assert open(out, "rb").read(2) in (b"\x1f\x8b", b"NA")


def test_what_milp_takes_comes_back_from_to_milp(tmp_path):
    from scipy.optimize import Bounds, LinearConstraint, milp
    A_ub = np.array([[1.0, 2.0, 0.0], [0.0, 1.0, 3.0]])
    c = np.array([1.0, -2.0, 0.1])
    cons = LinearConstraint(np.array([[1.0, 0.0, 1.0], [0.0, 1.0, 1.0]]), [1.0, -np.inf], [3.0, 4.0])
    kw = dict(c=c, A_ub=A_ub, b_ub=[4.0, 5.5], A_eq=[[1.0, 1.0, 1.0]], b_eq=[2.0],
              bounds=[(0, 3), (None, None), (1, 2)], integrality=[1, 0, 0], constraints=cons)
    path = str(tmp_path / "lp.mps")
    mpsinp.write(path, **kw)
    p = quiet_read(path)
    assert p.status == 0 and p.notes == [], p.notes
    m = p.to_milp()
    assert m["c"].tobytes() == c.tobytes()
    assert m["integrality"].tolist() == [1, 0, 0]
    assert m["bounds"].lb.tolist() == [0, -np.inf, 1] and m["bounds"].ub.tolist() == [3, np.inf, 2]
    A = m["constraints"].A.toarray()
    assert A.tolist() == [[1, 2, 0], [0, 1, 3], [1, 1, 1], [1, 0, 1], [0, 1, 1]]
    assert m["constraints"].lb.tolist() == [-np.inf, -np.inf, 2, 1, -np.inf]
    assert m["constraints"].ub.tolist() == [4, 5.5, 2, 3, 4]
    # The same optimum as milp on the arrays themselves.
    direct = milp(c=c, integrality=kw["integrality"], bounds=Bounds([0, -np.inf, 1], [3, np.inf, 2]),
                  constraints=[LinearConstraint(A_ub, -np.inf, [4.0, 5.5]), LinearConstraint([[1, 1, 1]], 2, 2),
                               cons])
    assert milp(**m).fun == pytest.approx(direct.fun)


def test_names_sense_constant_and_layouts(tmp_path):
    path = str(tmp_path / "named.mps")
    mpsinp.write(path, c=[1.0, 2.0], A_ub=[[1.0, 1.0]], b_ub=[3.0], row_names=["CAP"], col_names=["X", "Y"],
                 name="SMALL", sense=-1, objective_constant=1.5)
    text = open(path).read()
    assert text.startswith("NAME          SMALL\nOBJSENSE\n    MAX\n")
    p = quiet_read(path)
    assert list(p.row_names) == ["CAP"] and list(p.col_names) == ["X", "Y"]
    assert (p.sense, p.objective_constant, p.objective_name) == (-1, 1.5, "OBJ")
    # A name too long for fixed columns: free format in auto, refused in fixed.
    long = str(tmp_path / "long.mps")
    mpsinp.write(long, c=[1.0], A_ub=[[1.0]], b_ub=[1.0], row_names=["R"], col_names=["A_LONG_COLUMN"])
    assert open(long).readline().rstrip().endswith(" FREE")
    assert list(quiet_read(long).col_names) == ["A_LONG_COLUMN"]
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.write(long, c=[1.0 / 3], A_ub=[[1.0]], b_ub=[1.0], format="fixed")
    assert str(e.value.message).startswith("Number does not fit fixed columns: column C1 cost 0.3333333333333333")
    assert list(quiet_read(long).col_names) == ["A_LONG_COLUMN"]  # the file is left as it was


def test_a_quadratic_objective(tmp_path):
    Q = np.array([[2.0, -1.0], [-1.0, 2.0]])
    path = str(tmp_path / "qp.mps")
    mpsinp.write(path, c=[1.0, 1.0], A_ub=[[1.0, 1.0]], b_ub=[4.0], Q=Q)
    p = quiet_read(path)
    assert p.nqnz == 3
    assert p.quadratic(symmetric=True).toarray().tolist() == Q.tolist()


def test_the_summary_writes_numbers_as_mpsread_does(tmp_path):
    """The summary's number text (mpsinp._shortest) is the rule of the
    library's shortest.h, which mpsread --json writes: the same texts for
    random numbers of every size, written by the writer and printed back."""
    import json
    import subprocess
    mpsread = os.environ.get("MPSREAD")
    if not mpsread:
        pytest.skip("MPSREAD (the mpsread program) is not set")
    rng = np.random.default_rng(35)
    v = np.concatenate([rng.uniform(-1e6, 1e6, 300), rng.standard_normal(300) * 10.0 ** rng.integers(-300, 300, 300),
                        np.round(rng.uniform(-1e5, 1e5, 300), 3), rng.integers(-10**18, 10**18, 100).astype(float)])
    v = v[np.abs(v) > 1e-16]  # the readers take smaller values in COLUMNS for zero
    path = str(tmp_path / "numbers.mps")
    mpsinp.write(path, c=v, A_ub=np.ones((1, v.size)), b_ub=[1.0])
    out = subprocess.run([mpsread, "--json", path], capture_output=True, check=True).stdout.decode()
    texts = out.split('"cost": [')[1].split("]")[0].replace("\n", "").split(", ")
    assert [t.strip() for t in texts] == [mpsinp._shortest(x).decode() for x in v]


def test_sections_it_does_not_write_are_refused(tmp_path):
    """A problem with SOS sets (the peers' model reads them) is refused with
    what it holds, rather than written without them."""
    src = tmp_path / "sos.mps"
    src.write_text("NAME          SOS\nROWS\n N  COST\n L  LIM1\nCOLUMNS\n"
                   "    X1        COST               1.0   LIM1               1.0\n"
                   "    X2        COST               2.0   LIM1               1.0\n"
                   "RHS\n    RHS       LIM1               4.0\nSOS\n S1 SET1                           3\n"
                   "    X1                           1.5\n    X2                             2\nENDATA\n")
    p = quiet_read(str(src))
    assert p.status == 0 and len(p.sos) == 1
    with pytest.raises(mpsinp.MpsError) as e:
        p.write(str(tmp_path / "out.mps"))
    assert e.value.message == "The writer does not write SOS sets"
    assert not (tmp_path / "out.mps").exists()
