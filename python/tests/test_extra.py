"""Tests of what read() gives beside the arrays, through the second reading
routine: names (one buffer, decoded on access), the peers' model that the
library makes (no marker columns, [0, 1] for an integer column no BOUNDS
record names, LI/UI values applied, semi-continuous and semi-integer
columns) and the routine's model (mpsinp's arrays exactly), the objective
sense in both OBJSENSE layouts, the objective constant, notes with their
lines, strict and lenient reads of wrong files, and the line and reason of
a failure; to_milp() and to_linprog() on mixed-integer files of known
optimum; the summary's lines for them."""

import re

import os
import subprocess
import sys
import tracemalloc
import warnings

import numpy as np
import pytest

import mpsinp

ROOT = os.environ.get("MPSINP_SOURCE") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
MIPMAX = os.path.join(DATA, "mip_max.mps")
COVER = os.path.join(DATA, "mip_cover.mps")
EXAMPLE = os.path.join(ROOT, "examples", "example.mps")
QP = os.path.join(ROOT, "tests", "data", "qp_small.mps")
AFIRO = os.path.join(ROOT, "tests", "data", "afiro.mps")
TOOLDATA = os.path.join(ROOT, "tests", "tools", "data")
SEMI = os.path.join(TOOLDATA, "semi.mps")
BADNUMBER = os.path.join(TOOLDATA, "wrong", "bad_number.mps")
UNKNOWNROW = os.path.join(TOOLDATA, "wrong", "unknown_row.mps")
ARRAYS = ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost")


def rec(code, name1, name2="", value1="", name3="", value2=""):
    """A data record in the fixed columns: code 1-3, names at 5, 15 and 40,
    values at 25 and 50."""
    return ("%-4s%-10s%-10s%-15s%-10s%s" % (code, name1, name2, value1, name3, value2)).rstrip()


INTORG = rec("", "MARKER", "'MARKER'", "", "'INTORG'")
INTEND = rec("", "MARKER", "'MARKER'", "", "'INTEND'")


def mps(*sections, name="T"):
    """A file of the lines given (lists of lines, one per section)."""
    lines = ["NAME          " + name]
    for s in sections:
        lines += s
    return ("\n".join(lines + ["ENDATA"]) + "\n").encode("ascii")


ROWS = ["ROWS", " N  OBJ", " L  LIM1", " G  LIM2", " E  EQ"]


def write(tmp_path, text, name="f.mps"):
    path = str(tmp_path / name)
    with open(path, "wb") as f:
        f.write(text)
    return path


def quiet_read(path, **kw):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        return mpsinp.read(path, **kw)


def line_of(path, text):
    """The number (from 1) of the first line of the file that starts with text."""
    with open(path, "rb") as f:
        for k, line in enumerate(f, 1):
            if line.startswith(text):
                return k
    raise AssertionError("%r not in %s" % (text, path))


def routine_mpsinp(path):
    """The arrays of the first routine, mpsinp, called here with the sizing
    task's capacities: the file as the routine counts it, marker columns
    and all."""
    z = mpsinp.size(path, model="routine")
    assert z.status == 0, z.message
    mr, mc, mz = z.maxrows, z.maxcols, z.maxnz
    a = dict(rowind=np.zeros(mz + 1, np.int32), values=np.zeros(mz + 1), rhs=np.zeros(mr + 1),
             lower=np.zeros(mc + mr + 1), upper=np.zeros(mc + mr + 1), colcount=np.zeros(mc + 1, np.int32),
             qcolcount=np.zeros(mc + 1, np.int32), cost=np.zeros(mc + 1))
    import ctypes
    n = [ctypes.c_int32(0) for _ in range(6)]
    fbuf, ftext = mpsinp._text(os.fsencode(path))
    mbuf, mtext = mpsinp._text()
    inf, caps = ctypes.c_double(np.inf), [ctypes.c_int32(v) for v in (mr, mc, mz)]
    i32, f64 = ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_double)
    p = {k: v.ctypes.data_as(i32 if v.dtype == np.int32 else f64) for k, v in a.items()}
    r = ctypes.byref
    mpsinp.library().mpsinp(r(ftext), *(r(v) for v in n[:5]), p["rowind"], p["values"], p["rhs"], p["lower"],
                            p["upper"], p["colcount"], p["qcolcount"], r(inf), *(r(v) for v in caps), p["cost"],
                            r(n[5]), r(mtext))
    assert n[5].value == 0, mbuf.raw
    nrows, ncols, nnz, nqnz = n[0].value, n[1].value, n[2].value, n[4].value
    return dict(nrows=nrows, ncols=ncols, nnz=nnz, nqnz=nqnz, rowind=a["rowind"][:nnz + nqnz],
                values=a["values"][:nnz + nqnz], rhs=a["rhs"][:nrows], lower=a["lower"][:ncols + nrows],
                upper=a["upper"][:ncols + nrows], colcount=a["colcount"][:ncols],
                qcolcount=a["qcolcount"][:ncols + 1], cost=a["cost"][:ncols])


# ---- a mixed-integer file: names, kinds, bounds, sense, constant ------------

def test_mip_model_as_the_file_means_it():
    # The objective constant is a convention applied: in notes, no warning.
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        p = mpsinp.read(MIPMAX)
    assert (p.status, p.nrows, p.ncols, p.nnz, p.marker_columns, p.model) == (0, 2, 4, 5, 0, "peers")
    assert (p.name, p.objective_name) == ("MIPMAX", "PROFIT")
    assert (p.rhs_name, p.ranges_name, p.bounds_name) == ("RHS", "", "BND")
    assert list(p.row_names) == ["CAP", "LIM"] and list(p.col_names) == ["X", "Y", "Z", "B"]
    assert p.integrality.dtype == np.int8
    np.testing.assert_array_equal(p.integrality, [1, 1, 0, 1])
    k = mpsinp
    np.testing.assert_array_equal(p.colkind, [k.KIND_INTEGER | k.KIND_BOUNDED, k.KIND_INTEGER, k.KIND_BOUNDED,
                                              k.KIND_INTEGER | k.KIND_BOUNDED | k.KIND_BINARY])
    # X: UP 4; Y: integer, no bound: [0, 1]; Z: UP 0.5; B: BV: [0, 1]
    np.testing.assert_array_equal(p.lower[:4], [0, 0, 0, 0])
    np.testing.assert_array_equal(p.upper[:4], [4, 1, 0.5, 1])
    np.testing.assert_array_equal(p.cost, [5, 4, 3, 2])
    np.testing.assert_array_equal(p.matrix().toarray(), [[3, 2, 1, 0], [1, 0, 0, 1]])
    assert (p.sense, p.objective_rhs, p.objective_constant) == (-1, -2.5, 2.5)
    assert p.notes == ["RHS entry for the objective row: objective constant = -RHS"]
    assert p.note_bits == 16 and p.line == 0


@pytest.mark.parametrize("path", [COVER, EXAMPLE, QP, SEMI, os.path.join(TOOLDATA, "mip.mps")])
def test_routine_model_is_mpsinps_arrays(path):
    # model="routine": every array exactly as mpsinp gives it, marker
    # columns included (Y keeps [0, inf) in MIPMAX).
    p = quiet_read(path, model="routine", strict=False)
    raw = routine_mpsinp(path)
    assert p.model == "routine"
    for k in ("nrows", "ncols", "nnz", "nqnz") + ARRAYS:
        np.testing.assert_array_equal(getattr(p, k), raw[k], err_msg=k)
    markers = int(np.count_nonzero(p.colkind & mpsinp.KIND_MARKER))
    assert p.marker_columns == markers
    assert "MARKER" in list(p.col_names) if markers else "MARKER" not in list(p.col_names)
    np.testing.assert_array_equal(p.integrality, (p.colkind & mpsinp.KIND_INTEGER) != 0)


def test_routine_model_of_the_mip_and_bad_choices():
    p = quiet_read(MIPMAX, model="routine")
    assert (p.ncols, p.marker_columns) == (6, 2)
    # MARKER X Y MARKER Z B: Y keeps [0, inf); the rest as the BOUNDS records set them
    np.testing.assert_array_equal(p.upper[:6], [np.inf, 4, np.inf, np.inf, 0.5, 1])
    np.testing.assert_array_equal(p.integrality, [0, 1, 1, 0, 0, 1])
    with pytest.raises(ValueError, match="model"):
        mpsinp.read(MIPMAX, model="solver")
    with pytest.raises(TypeError):
        mpsinp.read(MIPMAX, integer_bounds="keep")  # the library makes the model now


def test_bv_without_value(tmp_path):
    # The routine applies a BV bound without a value as an upper bound 0 (and
    # notes it, a warning); the peers read no value for BV: [0, 1].
    path = write(tmp_path, mps(ROWS, ["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1")], ["RHS"],
                               ["BOUNDS", rec(" BV", "BND", "X")]))
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        p = mpsinp.read(path)
    assert (p.lower[0], p.upper[0], p.integrality[0]) == (0, 1, 1)
    with pytest.warns(mpsinp.MpsWarning, match="BV without a value"):
        q = mpsinp.read(path, model="routine")
    assert (q.lower[0], q.upper[0]) == (0, 0)


@pytest.mark.parametrize("path,optimum,objective", [
    (MIPMAX, 10.5, 13.0),    # maximising: 5 + 4 + 1.5, then the constant +2.5
    (COVER, 5.0, 4.0),       # minimising: 3 + 2, then the constant -1
])
def test_milp_known_optimum(path, optimum, objective):
    from scipy.optimize import milp, Bounds, LinearConstraint
    p = quiet_read(path)
    kw = p.to_milp()
    assert sorted(kw) == ["bounds", "c", "constraints", "integrality"]
    assert isinstance(kw["bounds"], Bounds) and isinstance(kw["constraints"], LinearConstraint)
    np.testing.assert_array_equal(kw["c"], p.sense * p.cost)
    r = milp(**kw)
    assert r.status == 0, r.message
    assert abs(p.sense * r.fun - optimum) < 1e-9
    assert abs(p.sense * r.fun + p.objective_constant - objective) < 1e-9
    assert np.all(np.abs(r.x[p.integrality == 1] - np.round(r.x[p.integrality == 1])) < 1e-9)


def test_milp_routine_bounds_change_the_optimum():
    # In the routine's model Y is in [0, inf): Y = 5, B = 1 gives 22 (the
    # file's costs, maximised); the empty marker columns change nothing.
    from scipy.optimize import milp
    p = quiet_read(MIPMAX, model="routine")
    r = milp(**p.to_milp())
    assert r.status == 0 and abs(-r.fun - 22) < 1e-9


@pytest.mark.parametrize("path,relaxed,integer", [(MIPMAX, 13.0, 3), (COVER, 3.5, 2)])
def test_linprog_relaxation_with_sense_and_warning(path, relaxed, integer):
    from scipy.optimize import linprog
    p = quiet_read(path)
    with pytest.warns(mpsinp.MpsWarning, match="integrality dropped: %d integer columns" % integer):
        kw = p.to_linprog()
    np.testing.assert_array_equal(kw["c"], p.sense * p.cost)
    r = linprog(**kw)
    assert r.status == 0 and abs(p.sense * r.fun - relaxed) < 1e-9


def test_linprog_no_warning_without_integer_columns():
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        mpsinp.read(AFIRO).to_linprog()


def test_milp_on_a_linear_programme_and_refusals():
    from scipy.optimize import milp
    r = milp(**mpsinp.read(AFIRO).to_milp())
    assert r.status == 0 and abs(r.fun - -464.75314286) < 1e-7
    with pytest.raises(ValueError, match="quadratic objective"):
        mpsinp.read(QP).to_milp()
    p = mpsinp.read(os.path.join(TOOLDATA, "no_objective.mps"), check=False)
    with pytest.raises(ValueError, match="not read"):
        p.to_milp()


def test_milp_without_rows(tmp_path):
    from scipy.optimize import milp
    path = write(tmp_path, mps(["ROWS", " N  OBJ"], ["COLUMNS", INTORG, rec("", "X", "OBJ", "-1"), INTEND],
                               ["RHS"]))
    p = mpsinp.read(path)
    kw = p.to_milp()
    assert "constraints" not in kw
    r = milp(**kw)
    assert r.status == 0 and abs(r.fun - -1) < 1e-12 and r.x[0] == 1


# ---- marker columns left out --------------------------------------------------

QUAD_MARKED = ["QUADOBJ", rec("", "X", "X", "2"), rec("", "X", "Z", "1"), rec("", "Y", "Y", "4"),
               rec("", "Z", "Z", "6")]


@pytest.mark.parametrize("columns,marked", [
    # markers around Y, a marker line first, two pairs, one left open
    ([rec("", "X", "OBJ", "1", "LIM1", "1"), INTORG, rec("", "Y", "LIM2", "2"), INTEND,
      rec("", "Z", "OBJ", "3", "EQ", "1")], [0, 1, 0]),
    ([INTORG, rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "Y", "LIM2", "2"), INTEND,
      rec("", "Z", "OBJ", "3", "EQ", "1")], [1, 1, 0]),
    ([INTORG, rec("", "X", "OBJ", "1", "LIM1", "1"), INTEND, rec("", "Y", "LIM2", "2"), INTORG,
      rec("", "Z", "OBJ", "3", "EQ", "1"), INTEND], [1, 0, 1]),
    ([rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "Y", "LIM2", "2"), INTORG,
      rec("", "Z", "OBJ", "3", "EQ", "1")], [0, 0, 1]),
], ids=["around", "first", "two pairs", "open"])
@pytest.mark.parametrize("quadratic", [False, True], ids=["lp", "qp"])
def test_markers_left_out_of_every_array(tmp_path, columns, marked, quadratic):
    # The file with its marker lines reads, arrays and names, as the same
    # file without them, with the marked columns flagged and, where no
    # BOUNDS record names them, [0, 1]; the routine's model has a column
    # per marker, with the routine's bounds.
    extra = [QUAD_MARKED] if quadratic else []
    plain = [l for l in columns if "'MARKER'" not in l]
    bounds = ["BOUNDS", rec(" UP", "BND", "Z", "7")]
    marked_path = write(tmp_path, mps(ROWS, ["COLUMNS"] + columns, ["RHS", rec("", "RHS", "LIM1", "5")], bounds,
                                      *extra), "marked.mps")
    plain_path = write(tmp_path, mps(ROWS, ["COLUMNS"] + plain, ["RHS", rec("", "RHS", "LIM1", "5")], bounds,
                                     *extra), "plain.mps")
    p = quiet_read(marked_path)
    q = quiet_read(plain_path)
    markers = len(columns) - len(plain)
    raw = routine_mpsinp(marked_path)
    assert raw["ncols"] == 3 + markers
    assert (p.ncols, p.marker_columns, p.nnz, p.nqnz, p.nqcols) == (3, 0, q.nnz, q.nqnz, q.nqcols)
    for k in ARRAYS:
        if k not in ("lower", "upper"):
            np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)
    # The bounds: a marked column that no BOUNDS record names (not Z) is
    # [0, 1]; the rest as without markers.
    binary = np.array(marked, bool) & np.array([True, True, False])
    np.testing.assert_array_equal(p.lower, q.lower)
    np.testing.assert_array_equal(p.upper[:3], np.where(binary, 1.0, q.upper[:3]))
    np.testing.assert_array_equal(p.upper[3:], q.upper[3:])
    r = quiet_read(marked_path, model="routine")
    assert (r.ncols, r.marker_columns) == (3 + markers, markers)
    for k in ARRAYS:
        np.testing.assert_array_equal(getattr(r, k), raw[k], err_msg=k)
    assert list(p.col_names) == list(q.col_names) == ["X", "Y", "Z"]
    assert list(p.row_names) == list(q.row_names)
    np.testing.assert_array_equal(p.integrality, marked)
    np.testing.assert_array_equal(q.integrality, [0, 0, 0])
    if quadratic:
        np.testing.assert_array_equal(p.quadratic(symmetric=True).toarray(), [[2, 0, 1], [0, 4, 0], [1, 0, 6]])
    # The routine's arrays are those with the marker columns put back:
    # empty, no cost, default bounds.
    # A column starts where the name in columns 5-12 changes: a marker line
    # starts one of its own.
    runs = []
    for line in columns:
        if not runs or runs[-1][0] != line[4:12].rstrip():
            runs.append((line[4:12].rstrip(), "'MARKER'" in line))
    keep = np.array([not m for _, m in runs])
    assert len(keep) == raw["ncols"]
    np.testing.assert_array_equal(raw["colcount"][keep], p.colcount)
    np.testing.assert_array_equal(raw["colcount"][~keep], 0)
    np.testing.assert_array_equal(raw["cost"][keep], p.cost)
    np.testing.assert_array_equal(raw["lower"][:raw["ncols"]][keep], p.lower[:3])
    np.testing.assert_array_equal(raw["upper"][:raw["ncols"]][keep], q.upper[:3])
    np.testing.assert_array_equal(r.colkind & mpsinp.KIND_MARKER != 0, ~keep)
    np.testing.assert_array_equal(raw["rowind"][:raw["nnz"]], p.rowind[:p.nnz])
    np.testing.assert_array_equal(raw["values"], p.values)


def test_integer_bounds_binary_on_marked_columns(tmp_path):
    # A marked column with a BOUNDS record keeps it; one without gets [0, 1].
    path = write(tmp_path, mps(ROWS, ["COLUMNS", INTORG, rec("", "X", "OBJ", "1", "LIM1", "1"),
                                      rec("", "Y", "LIM1", "1"), rec("", "W", "LIM1", "1"), INTEND,
                                      rec("", "Z", "LIM1", "1")],
                               ["RHS"], ["BOUNDS", rec(" UP", "BND", "X", "9"), rec(" LO", "BND", "W", "2")]))
    p = mpsinp.read(path)
    np.testing.assert_array_equal(p.lower[:4], [0, 0, 2, 0])
    np.testing.assert_array_equal(p.upper[:4], [9, 1, np.inf, np.inf])
    np.testing.assert_array_equal(p.integrality, [1, 1, 1, 0])


# ---- names ---------------------------------------------------------------------

def test_names_of_example_and_f_column():
    p = mpsinp.read(EXAMPLE, check=False)
    assert list(p.row_names) == ["LIM1", "LIM2", "MYEQN", "LIM3"]
    assert list(p.col_names) == ["X1", "X2", "X3", "X4"]
    q = mpsinp.read(QP)
    # the F row's column takes its row's name
    f = [i for i in range(q.nrows) if q.row_names[i] == q.col_names[-1]]
    assert len(f) == 1 and q.col_names[-1] == "DEV"


def test_names_sequence():
    p = quiet_read(MIPMAX)
    names = p.col_names
    assert isinstance(names, mpsinp.Names) and len(names) == 4
    assert names[0] == "X" and names[-1] == "B" and names.raw(2) == b"Z"
    assert isinstance(names[1:3], mpsinp.Names) and list(names[1:3]) == ["Y", "Z"]
    assert list(names[::-1]) == ["B", "Z", "Y", "X"]
    assert names == ["X", "Y", "Z", "B"] and names != ["X", "Y", "Z"] and names.tolist() == ["X", "Y", "Z", "B"]
    assert names.index("Z") == 2 and "Y" in names and "MARKER" not in names
    with pytest.raises(ValueError):
        names.index("MARKER")
    with pytest.raises(IndexError):
        names[4]
    with pytest.raises(IndexError):
        names[-5]
    # one buffer for every name, with offsets
    assert names.buffer is p.row_names.buffer
    assert names.buffer.dtype == np.uint8 and names.starts.dtype == np.int64
    assert "Names(['X', 'Y', 'Z', 'B'], 4 names)" == repr(names)


def test_names_no_object_per_name(tmp_path):
    # A file of 20000 columns: after read() the module holds a few blocks
    # of memory, not one or more per name; the names are made on access.
    n = 20000
    cols = [rec("", "C%07d" % j, "OBJ", "1", "LIM1", "1") for j in range(n)]
    path = write(tmp_path, mps(["ROWS", " N  OBJ", " L  LIM1"], ["COLUMNS"] + cols, ["RHS"]))
    mpsinp.read(path)  # the library loaded first
    here = mpsinp.__file__
    tracemalloc.start()
    try:
        p = mpsinp.read(path)
        snap = tracemalloc.take_snapshot()
    finally:
        tracemalloc.stop()
    blocks = sum(s.count for s in snap.filter_traces([tracemalloc.Filter(True, here)]).statistics("filename"))
    assert p.ncols == n and blocks < 200, blocks  # one a name would be 20000
    assert p.col_names[12345] == "C0012345" and list(p.col_names)[-1] == "C%07d" % (n - 1)


def test_names_left_out(tmp_path):
    p = quiet_read(MIPMAX, names=False)
    q = quiet_read(MIPMAX)
    assert p.row_names is None and p.col_names is None and p.name is None
    for k in ARRAYS + ("integrality",):
        np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)
    assert (p.sense, p.objective_constant, p.notes) == (q.sense, q.objective_constant, q.notes)


def test_names_with_capacities_given_and_too_little_room():
    z = mpsinp.size(MIPMAX)
    caps = dict(maxrows=z.maxrows, maxcols=z.maxcols, maxnz=z.maxnz)
    p = quiet_read(MIPMAX, **caps)
    assert not p.sized and list(p.col_names) == ["X", "Y", "Z", "B"] and p.name == "MIPMAX"
    with pytest.warns(mpsinp.MpsWarning, match="names did not fit in the name storage"):
        q = mpsinp.read(MIPMAX, namecap=z.namebytes - 1, **caps)
    assert q.col_names is None and q.status == 0
    assert "names did not fit in the name storage" in q.notes
    assert quiet_read(MIPMAX, namecap=z.namebytes, **caps).col_names == p.col_names


def test_sizing_gives_name_room():
    z = mpsinp.size(MIPMAX, model="routine")
    # rows CAP LIM, columns MARKER X Y MARKER Z B, MIPMAX PROFIT RHS BND
    assert z.namebytes == len("CAPLIM" + "MARKERXYMARKERZB" + "MIPMAXPROFITRHSBND")
    assert (z.maxrows, z.maxcols, z.model) == (2, 6, "routine")
    # The peers' model has no marker column: the columns exactly.
    z = mpsinp.size(MIPMAX)
    assert (z.maxrows, z.maxcols, z.model) == (2, 4, "peers")
    assert z.namebytes >= len("CAPLIM" + "XYZB" + "MIPMAXPROFITRHSBND")


# ---- the objective sense ---------------------------------------------------------

SENSE_BODY = ["ROWS", " N  OBJ", " L  LIM1", "COLUMNS", rec("", "X", "OBJ", "2", "LIM1", "1"),
              "RHS", rec("", "RHS", "LIM1", "3")]


@pytest.mark.parametrize("header,sense", [
    ([], 1),
    (["OBJSENSE", "    MAX"], -1),
    (["OBJSENSE MAX"], -1),
    (["OBJSENSE", "    MAXIMIZE"], -1),
    (["OBJSENSE    MAXIMISE"], -1),
    (["OBJSENSE", "    MIN"], 1),
    (["OBJSENSE MINIMIZE"], 1),
])
def test_objective_sense(tmp_path, header, sense):
    from scipy.optimize import milp
    path = write(tmp_path, mps(header, SENSE_BODY))
    p = mpsinp.read(path)
    assert p.sense == sense and p.notes == []
    # the arrays as the file gives them; to_milp() and to_linprog() negate
    np.testing.assert_array_equal(p.cost, [2])
    assert p.to_milp()["c"][0] == 2 * sense and p.to_linprog()["c"][0] == 2 * sense
    r = milp(**p.to_milp())
    assert abs(sense * r.fun - (6 if sense < 0 else 0)) < 1e-12


def test_objective_sense_refused_by_mpsinp_read_here(tmp_path):
    path = write(tmp_path, mps(["OBJSENSE", "    MAX"], SENSE_BODY))
    z = mpsinp.size(path)
    assert z.status == 0 and (z.maxrows, z.maxcols) == (1, 1)


# ---- notes -------------------------------------------------------------------------

N = mpsinp.NOTE_TEXTS


@pytest.mark.parametrize("sections,notes", [
    ([["BOUNDS", rec(" MI", "BND", "X")]], [N[0]]),
    ([["RANGES", rec("", "RNG", "EQ", "2")]], [N[1]]),
    ([["RANGES", rec("", "RNG", "LIM1", "-2")]], [N[2]]),
    ([["RANGES", rec("", "RNG", "LIM1", "-2", "EQ", "1")]], [N[1], N[2]]),
    ([["BOUNDS", rec(" UP", "BND", "X", "4"), rec(" UP", "OTHER", "X", "5")]], [N[5]]),
    ([["BOUNDS", rec(" LI", "BND", "X", "1")]], [N[6]]),
    ([["BOUNDS", rec(" SC", "BND", "X", "5")]], [N[6]]),
    # the header is read as a data record: of a set with a blank name here
    ([["BOUNDS", rec(" UP", "BND", "X", "4")], ["SOS"]], [N[5], N[7]]),
    ([["BOUNDS", rec(" UP", "", "X", "4")], ["SOS"]], [N[7]]),
    ([["BOUNDS"], ["ENDATA", "QUADOBJ"]], [N[8]]),
    ([["BOUNDS", rec(" MI", "BND", "X"), rec(" BV", "BND", "X")]], [N[0], N[6]]),
    ([], []),
])
def test_notes_and_their_warnings(tmp_path, sections, notes):
    # In the routine's model. A convention applied (N[0] to N[4]) is noted
    # without a warning; data passed over warns, FILE:LINE: text, the line
    # that of its first occurrence.
    rhs = ["RHS", rec("", "RHS", "LIM1", "5")]
    path = write(tmp_path, mps(ROWS, ["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "EQ", "1")],
                               rhs, *sections))
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(path, model="routine", strict=False)
    assert p.status == 0 and p.notes == notes
    assert len(p.note_lines) == len(p.note_counts) == len(notes)
    assert all(line > len(ROWS) + 1 for line in p.note_lines) and all(n >= 1 for n in p.note_counts)
    warned = [t for t in notes if N.index(t) > 4]
    expected = ["%s:%d: %s" % (path, line, t) for t, line in zip(notes, p.note_lines) if t in warned]
    assert [str(w.message) for w in got if issubclass(w.category, mpsinp.MpsWarning)] == expected
    assert p.note_bits == sum(1 << N.index(t) for t in notes)
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        assert mpsinp.read(path, check=False, model="routine").notes == notes  # no warning without check


@pytest.mark.parametrize("rows,rhs,notes", [
    ([" N  OBJ", " L  LIM1", " N  FREE"], [rec("", "RHS", "LIM1", "5")], [N[3]]),
    ([" N  OBJ", " L  LIM1"], [rec("", "RHS", "OBJ", "-7.113", "LIM1", "5")], [N[4]]),
    ([" N  OBJ", " L  LIM1"], [rec("", "RHS", "LIM1", "5"), rec("", "RHS2", "LIM1", "6")], [N[5]]),
])
def test_row_and_rhs_notes(tmp_path, rows, rhs, notes):
    path = write(tmp_path, mps(["ROWS"] + rows, ["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1")], ["RHS"] + rhs))
    p = quiet_read(path, model="routine")
    assert p.notes == notes
    objrhs = -7.113 if N[4] in notes else 0.0
    assert (p.objective_rhs, p.objective_constant) == (objrhs, -objrhs)
    assert (p.rhs[0], p.rhs_name) == (5, "RHS")


def test_note_texts():
    assert len(N) == 19 and mpsinp.note_texts(16 | 1, model="routine") == [N[0], N[4]]
    assert mpsinp.note_texts(131072) == [N[17]]  # NAMECUT
    assert mpsinp.note_texts(0) == []
    P = mpsinp.PEERS_NOTE_TEXTS
    assert mpsinp.note_texts(16 | 1 | 8) == [P[0], P[3], P[4]]  # the peers' model by default
    assert P[0] != N[0] and P[3] != N[3] and P[4] == N[4] and len(P) == len(N)
    # The three groups are apart.
    assert not (mpsinp.NOTES_WRONG & mpsinp.NOTES_CONVENTION or mpsinp.NOTES_WRONG & mpsinp.NOTES_PASSED
                or mpsinp.NOTES_CONVENTION & mpsinp.NOTES_PASSED)


def test_note_texts_are_the_headers():
    # One source of the texts and the groups: those of mpsinp.h.
    with open(os.path.join(ROOT, "include", "mpsinp.h")) as f:
        header = f.read()
    bits = dict((m, int(v)) for m, v in re.findall(r"#define MPSINP_NOTE_([A-Z]+) +(\d+)", header))
    texts = dict(re.findall(r'#define MPSINP_NOTE_([A-Z]+)_TEXT +"([^"]*)"', header))
    peers = dict(re.findall(r'#define MPSINP_NOTE_([A-Z]+)_PEERS_TEXT +"([^"]*)"', header))
    assert len(texts) == len(N)
    for name, text in texts.items():
        k = bits[name].bit_length() - 1
        assert N[k] == text, name
        assert mpsinp.PEERS_NOTE_TEXTS[k] == peers.get(name, text), name

    def mask(group):
        # the define and its continued lines
        body = re.search(r"#define MPSINP_NOTES_%s\b((?:[^\n]*\\\n)*[^\n]*)" % group, header).group(1)
        return sum(bits[m] for m in re.findall(r"MPSINP_NOTE_([A-Z]+)", body))

    assert (mask("WRONG"), mask("CONVENTION"), mask("PASSED")) == (
        mpsinp.NOTES_WRONG, mpsinp.NOTES_CONVENTION, mpsinp.NOTES_PASSED)


@pytest.mark.parametrize("sections,notes,bounds", [
    # MI leaves an UP bound as it stands; LI, UI, SC applied with no note.
    ([["BOUNDS", rec(" UP", "BND", "X", "4"), rec(" MI", "BND", "X")]], [0], (-np.inf, 4)),
    ([["BOUNDS", rec(" LI", "BND", "X", "1")]], [], (1, np.inf)),
    ([["BOUNDS", rec(" UI", "BND", "X", "3")]], [], (0, 3)),
    ([["BOUNDS", rec(" SC", "BND", "X", "5")]], [], (0, 5)),
    # data passed over warns in this model too
    ([["BOUNDS", rec(" UP", "BND", "X", "4"), rec(" UP", "OTHER", "X", "5")]], [5], (0, 4)),
    ([["BOUNDS"], ["ENDATA", "QUADOBJ"]], [8], (0, np.inf)),
])
def test_peers_notes(tmp_path, sections, notes, bounds):
    rhs = ["RHS", rec("", "RHS", "LIM1", "5")]
    path = write(tmp_path, mps(ROWS, ["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "EQ", "1")],
                               rhs, *sections))
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(path)
    P = mpsinp.PEERS_NOTE_TEXTS
    assert p.notes == [P[k] for k in notes]
    assert [str(w.message).endswith(P[k]) for w in got for k in notes if k > 4] == [True] * len(
        [k for k in notes if k > 4])
    assert len([w for w in got if issubclass(w.category, mpsinp.MpsWarning)]) == len([k for k in notes if k > 4])
    assert (p.lower[0], p.upper[0]) == bounds


def test_peers_leave_a_second_n_row_out(tmp_path):
    path = write(tmp_path, mps(["ROWS", " N  OBJ", " L  LIM1", " N  FREE"],
                               ["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "FREE", "2")],
                               ["RHS", rec("", "RHS", "LIM1", "5")]))
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        p = mpsinp.read(path)
    assert (p.nrows, p.nnz, list(p.row_names)) == (1, 1, ["LIM1"])
    assert p.notes == [mpsinp.PEERS_NOTE_TEXTS[3]]
    q = quiet_read(path, model="routine")
    assert (q.nrows, q.nnz, q.notes) == (2, 2, [N[3]])


# ---- semi-continuous and semi-integer columns ---------------------------------------

def test_semi_continuous_and_semi_integer_columns():
    from scipy.optimize import milp
    p = mpsinp.read(SEMI)
    # U LI 2, V UI 7, S SC 5, T SI 3, W LO 1.5 then SC 8
    np.testing.assert_array_equal(p.integrality, [1, 1, 2, 3, 2])
    k = mpsinp
    assert p.colkind[2] & k.KIND_SEMICONT and p.colkind[3] & k.KIND_SEMIINT
    np.testing.assert_array_equal(p.lower[:5], [2, 0, 0, 0, 1.5])
    np.testing.assert_array_equal(p.upper[:5], [np.inf, 7, 5, 3, 8])
    kw = p.to_milp()
    np.testing.assert_array_equal(kw["integrality"], [1, 1, 2, 3, 2])
    r = milp(**kw)
    assert r.status == 0 and abs(r.fun - 3) < 1e-9  # U = 3, the rest 0
    # The routine's model has no semi-continuous column.
    q = quiet_read(SEMI, model="routine", strict=False)
    assert not np.any(q.colkind & (k.KIND_SEMICONT | k.KIND_SEMIINT)) and not np.any(q.integrality > 1)


def test_milp_takes_semi_columns_as_such(tmp_path):
    # S in {0} or [2, 5] with S <= 1: S = 0; T in {0, 2, 3} with T <= 2.5:
    # T = 2. As continuous columns they would give S = 1 (or none), T = 2.5.
    path = write(tmp_path, mps(["ROWS", " N  OBJ", " L  CAPS", " L  CAPT"],
                               ["COLUMNS", rec("", "S", "OBJ", "-1", "CAPS", "1"), rec("", "T", "OBJ", "-1", "CAPT", "1")],
                               ["RHS", rec("", "RHS", "CAPS", "1", "CAPT", "2.5")],
                               ["BOUNDS", rec(" LO", "BND", "S", "2"), rec(" SC", "BND", "S", "5"),
                                rec(" LO", "BND", "T", "2"), rec(" SI", "BND", "T", "3")]))
    from scipy.optimize import milp
    p = mpsinp.read(path)
    np.testing.assert_array_equal(p.integrality, [2, 3])
    np.testing.assert_array_equal(p.lower[:2], [2, 2])
    r = milp(**p.to_milp())
    assert r.status == 0 and abs(r.fun - -2) < 1e-9
    np.testing.assert_allclose(r.x, [0, 2], atol=1e-9)
    # The relaxation puts 0 into their bounds: S <= 1, T <= 2.5.
    from scipy.optimize import linprog
    with pytest.warns(mpsinp.MpsWarning, match="integrality dropped: 2 "):
        kw = p.to_linprog()
    assert kw["bounds"] == [(0.0, 5.0), (0.0, 3.0)]
    r = linprog(**kw)
    assert r.status == 0 and abs(r.fun - -3.5) < 1e-9


# ---- strict and lenient reads of a wrong file ----------------------------------------

WRONG_BODY = ["ROWS", " N  OBJ", " L  LIM1"]


@pytest.mark.parametrize("lines,faulty,bit,count", [
    # faulty: the start of the line of the fault's first occurrence
    ([["COLUMNS", rec("", "X", "OBJ", "1.O7", "LIM1", "1"), rec("", "Y", "LIM1", "1,5")], ["RHS"]], b"    X ", 10, 2),
    ([["COLUMNS", rec("", "X", "OBJ", "1", "NOROW", "1")], ["RHS"]], b"    X ", 13, 1),
    ([["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1")], ["RHS"], ["BOUNDS", rec(" XX", "BND", "X", "1")]],
     b" XX", 14, 1),
    ([["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1")], ["RHS"], ["BOUNDS", rec(" UP", "BND", "NOCOL", "1")]],
     b" UP", 13, 1),
    ([["COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "LIM1", "2")], ["RHS"]], b"    X         LIM1", 16,
     1),
], ids=["bad number", "unknown row", "bound type", "unknown column", "duplicate"])
@pytest.mark.parametrize("model", mpsinp.MODELS)
def test_strict_and_lenient(tmp_path, lines, faulty, bit, count, model):
    path = write(tmp_path, mps(WRONG_BODY, *lines))
    line = line_of(path, faulty)
    text = (mpsinp.PEERS_NOTE_TEXTS if model == "peers" else N)[bit]
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(path, model=model)
    assert (e.value.path, e.value.line, e.value.reason, e.value.status, e.value.note) == (path, line, text, 0,
                                                                                         1 << bit)
    assert str(e.value) == "%s:%d: %s" % (path, line, text)
    assert e.value.problem.note_bits & mpsinp.NOTES_WRONG == 1 << bit
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(path, model=model, strict=False)
    assert p.status == 0 and text in p.notes
    k = p.notes.index(text)
    assert (p.note_lines[k], p.note_counts[k]) == (line, count)
    times = " (%d times)" % count if count > 1 else ""
    assert "%s:%d: %s%s" % (path, line, text, times) in [str(w.message) for w in got]
    # check=False: neither raised nor warned.
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        assert mpsinp.read(path, model=model, check=False).note_bits & 1 << bit


def test_strict_fails_at_the_first_fault_in_the_file():
    # An entry for an unknown row at line 9, a bound for an unknown column
    # at line 13: the first fails the read.
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(UNKNOWNROW)
    assert (e.value.line, e.value.note) == (9, 1 << 13)
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(BADNUMBER)
    assert (e.value.line, e.value.reason) == (9, N[10])
    p = mpsinp.read(BADNUMBER, strict=False, check=False)
    assert p.note_counts[p.notes.index(N[10])] == 2


# ---- the line of a failure ----------------------------------------------------------

def test_failure_lines(tmp_path):
    bad = write(tmp_path, mps(["OBJSENSE", "    UP"], SENSE_BODY), "sense.mps")
    cases = [
        (bad, "Wrong objective sense in OBJSENSE", line_of(bad, b"    UP"), {}),
        (os.path.join(TOOLDATA, "qp_backwards.mps"), "Wrong column order in QUADOBJ", None,
         dict(model="routine")),  # the peers' model takes any column order
        (EXAMPLE, "To many rows.", line_of(EXAMPLE, b" E  MYEQN"), dict(maxrows=2, maxcols=9, maxnz=99)),
        (os.path.join(TOOLDATA, "missing.mps"), "File not found:", 0, {}),
    ]
    for path, text, line, caps in cases:
        with pytest.raises(mpsinp.MpsError) as e:
            mpsinp.read(path, **caps)
        assert e.value.message.startswith(text), path
        if line is None:
            assert e.value.line > 0
        else:
            assert e.value.line == line, (path, e.value.line)
        assert e.value.line == e.value.problem.line
        # FILE:LINE: reason, the library's reason without its own "(line N)"
        assert e.value.path == path and e.value.reason and e.value.status == -1
        where = "%s:%d: " % (path, e.value.line) if e.value.line else path + ": "
        assert str(e.value).startswith(where + e.value.reason) and "(line " not in e.value.reason
        assert e.value.message in str(e.value)


def test_failure_line_within_the_file(tmp_path):
    # The same failing record moved down by comment lines moves the line.
    for comments in (0, 3):
        path = write(tmp_path, b"* c\n" * comments + mps(["OBJSENSE", "    UP"], SENSE_BODY))
        p = mpsinp.read(path, check=False)
        assert p.status == -1 and p.line == 3 + comments


def test_warning_line():
    path = os.path.join(TOOLDATA, "qp_duplicate.mps")
    p = quiet_read(path, model="routine", strict=False)  # the peers' model sums the entry
    assert p.message.startswith("Duplicate entry in Quadobj") and p.line == 0
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    # the first QUADOBJ record with a pair that came before
    start = lines.index(b"QUADOBJ")
    seen, first = set(), None
    for k in range(start + 1, len(lines)):
        f = lines[k].split()
        pairs = {(f[0], f[j]) for j in (1, 3) if j < len(f)}
        if first is None and pairs & seen:
            first = k + 1
        seen |= pairs
    assert first is not None and p.warnline == first


# ---- the summary ------------------------------------------------------------------------

def run_module(path, *options):
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(mpsinp.__file__)))
    return subprocess.run([sys.executable, "-m", "mpsinp", *options, path], capture_output=True, env=env,
                          check=False)


def test_summary_of_a_mip():
    out = run_module(MIPMAX)
    assert out.returncode == 0 and out.stderr == b""
    tail = out.stdout.split(b"status     0\n")[1]
    assert tail == (b"problem    MIPMAX\n"
                    b"objective  PROFIT  (maximise)\n"
                    b"sets       RHS=RHS, BOUNDS=BND\n"
                    b"integer    3 columns\n"
                    b"objective  constant -RHS = 2.5\n"
                    b"note       RHS entry for the objective row: objective constant = -RHS\n")
    assert b"model      peers\n" in out.stdout and b"columns    4\n" in out.stdout
    assert b"capacity   rows 2  columns 4  entries " in out.stdout
    out = run_module(MIPMAX, "--model", "routine")
    assert out.returncode == 0 and b"columns    6\n" in out.stdout and b"capacity   rows 2  columns 6  entries 6\n" in out.stdout
    assert b"markers    2 columns (the routine's model keeps them)\n" in out.stdout


def test_summary_of_an_lp():
    tail = run_module(AFIRO).stdout.split(b"status     0\n")[1]
    assert tail == b"problem    AFIRO\nobjective  COST  (minimise)\nsets       RHS=B\n"


@pytest.mark.parametrize("value,text", [(2.5, b"2.5"), (-7.113, b"-7.113"), (0.1, b"0.1"), (1e20, b"1e+20"),
                                        (1 / 3, b"0.3333333333333333"), (0.0, b"0"), (-0.0, b"0"),
                                        (123456.0, b"123456"), (0.0001, b"1e-04"), (1500000.0, b"1500000"),
                                        (-2.5e-300, b"-2.5e-300"), (1e100, b"1e+100"), (0.00012, b"0.00012")])
def test_summary_number(value, text):
    assert mpsinp._shortest(value) == text
    assert float(text) == value


def test_summary_failure_says_file_and_line(tmp_path):
    bad = write(tmp_path, mps(["OBJSENSE", "    UP"], SENSE_BODY), "sense.mps")
    out = run_module(bad)
    assert out.returncode == 1
    p = mpsinp.read(bad, check=False)
    reason = p.reason.encode("ascii")
    assert reason.endswith(b" (line 3)")
    assert out.stderr == b"%s:3: %s\n" % (os.fsencode(bad), reason[:-len(b" (line 3)")])
    assert b"message    Wrong objective sense in OBJSENSE\nreason     %s\n" % reason in out.stdout
    assert b"\nobjective " not in out.stdout
    missing = os.path.join(TOOLDATA, "missing.mps")
    out = run_module(missing)
    assert out.returncode == 2 and out.stderr.startswith(os.fsencode(missing) + b": ")


@pytest.mark.parametrize("options,code", [((), 1), (("--lenient",), 0), (("--model", "routine"), 1),
                                          (("--model=routine", "--lenient"), 0)])
def test_summary_of_a_wrong_file(options, code):
    # Strict: the summary, then FILE:LINE: reason and exit 1; lenient: the
    # same summary, exit 0. Either way the fault is a warning with its line.
    out = run_module(BADNUMBER, *options)
    assert out.returncode == code
    assert b"warning    %s (line 9, 2 times)\n" % N[10].encode("ascii") in out.stdout
    assert out.stderr == (b"%s:9: %s\n" % (os.fsencode(BADNUMBER), N[10].encode("ascii")) if code else b"")
    mpsread = os.environ.get("MPSREAD")
    if mpsread:
        c = subprocess.run([mpsread, *options, BADNUMBER], capture_output=True, check=False)
        assert (c.returncode, c.stdout, c.stderr) == (out.returncode, out.stdout, out.stderr)


# ---- Netlib: names and the objective RHS against the files' own columns -------------

def netlib_names():
    path = os.path.join(ROOT, "tests", "netlib.tsv")
    with open(path) as f:
        rows = [line.split("\t")[0] for line in f if line.strip() and not line.startswith("#")]
    return sorted(rows[1:])


def fixed_view(path):
    """Row names, column names, objective name and the objective row's RHS
    of the first RHS set, cut from the fixed columns of the file."""
    rows, cols, obj, objrhs, section, rhsset = [], [], None, 0.0, None, None
    with open(path, "rb") as f:
        for raw in f:
            line = raw.rstrip(b"\r\n").decode("latin-1")
            if not line.strip() or line.startswith("*"):
                continue
            if not line[0].isspace():
                section = line.split()[0]
                if section == "ENDATA":
                    break
                continue
            if section == "ROWS":
                name = line[4:12].rstrip()
                if line[1:3].strip() == "N" and obj is None:
                    obj = name
                else:
                    rows.append(name)
            elif section == "COLUMNS":
                name = line[4:12].rstrip()
                if line[14:22].rstrip() == "'MARKER'":
                    continue
                if not cols or cols[-1] != name:
                    cols.append(name)
            elif section == "RHS":
                rhsset = line[4:12] if rhsset is None else rhsset
                if line[4:12] == rhsset:
                    for at, value in ((14, 24), (39, 49)):
                        if line[at:at + 8].rstrip() == obj:
                            objrhs = float(line[value:value + 12])
    return rows, cols, obj, objrhs


@pytest.mark.parametrize("name", netlib_names())
def test_netlib_names_and_objective_rhs(name):
    folder = os.environ.get("MPSINP_NETLIB_DIR") or os.path.join(ROOT, "..", "shared", "data", "netlib")
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        pytest.skip("%s is not in the Netlib folder %s" % (name, folder))
    rows, cols, obj, objrhs = fixed_view(path)
    p = quiet_read(path)
    assert p.row_names == rows and p.col_names == cols and p.objective_name == obj
    assert (p.objective_rhs, p.objective_constant) == (objrhs, 0.0 - objrhs)
    assert (mpsinp.NOTE_TEXTS[4] in p.notes) == (objrhs != 0.0)
    assert p.marker_columns == 0 and p.sense == 1



@pytest.mark.parametrize("populate", [False, True])
def test_to_scipy_as_the_arrays_say(monkeypatch, populate):
    # to_scipy() from arrays faulted in before they are written (every
    # array, with populate) or as NumPy gives them: A, Q, c, the column
    # bounds and rhs are the Problem's, the row bounds rhs plus the
    # relative bounds with an infinite one kept infinite, in files with
    # ranges, free, E, G and L rows and a quadratic part; nothing shared
    # with the Problem.
    monkeypatch.setattr(mpsinp, "_POPULATE_FROM", 1 if populate else 1 << 62)
    for path in (AFIRO, QP, EXAMPLE, os.path.join(DATA, "mip_cover.mps")):
        for inf in (np.inf, 1e30):
            p = mpsinp.read(path, infinity=inf)
            s = p.to_scipy()
            r, c = p.nrows, p.ncols
            lo, up = p.lower[c:], p.upper[c:]
            assert np.array_equal(s.row_lower, np.where(lo == -inf, -inf, p.rhs + lo))
            assert np.array_equal(s.row_upper, np.where(up == inf, inf, p.rhs + up))
            assert np.array_equal(s.col_lower, p.lower[:c]) and np.array_equal(s.col_upper, p.upper[:c])
            assert np.array_equal(s.c, p.cost) and np.array_equal(s.rhs, p.rhs)
            dense = np.zeros((r, c))
            at = 0
            for j in range(c):
                for k in range(at, at + p.colcount[j]):
                    dense[p.rowind[k] - 1, j] = p.values[k]
                at += p.colcount[j]
            assert s.A.shape == (r, c) and np.array_equal(s.A.toarray(), dense), path
            assert s.A.indptr.dtype == np.int32 and s.A.indices.dtype == np.int32
            assert s.Q.shape == (c, c) and s.Q.nnz == p.nqnz
            for got in (s.A.data, s.c, s.col_lower, s.rhs, s.row_lower):
                assert got.size == 0 or not any(np.shares_memory(got, a) for a in (p.values, p.cost, p.lower,
                                                                                    p.rhs, p.upper))
