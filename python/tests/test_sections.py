"""Tests of the peers' model's later sections through read(): quadratic
constraints (QCMATRIX, QSECTION naming a row), SOS sets, cones and
indicator constraints as Problem attributes and in to_scipy(); to_milp()
and to_linprog() refusing what they can't express; the objective's
quadratic part given as QUADOBJ, QSECTION and QMATRIX solving to the same
optimum; the linear sections in any order; the summary's lines."""
import warnings

import numpy as np
import pytest

import mpsinp


def rec(code, name1, name2="", value1="", name3="", value2=""):
    """A data record in the fixed columns: code 1-3, names at 5, 15 and 40,
    values at 25 and 50."""
    return ("%-4s%-10s%-10s%-15s%-10s%s" % (code, name1, name2, value1, name3, value2)).rstrip()


HEAD = ["NAME          LATER", "ROWS", " N  OBJ", " L  LIM1", " G  LIM2", " E  EQ1", "COLUMNS",
        rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "LIM2", "1"),
        rec("", "Y", "OBJ", "2", "LIM1", "1"), rec("", "Y", "EQ1", "-1"),
        rec("", "Z", "OBJ", "-1", "EQ1", "1")]
RHS = ["RHS", rec("", "RHS", "LIM1", "4", "LIM2", "1"), rec("", "RHS", "EQ1", "7")]
BOUNDS = ["BOUNDS", rec(" UP", "BND", "X", "4"), rec(" BV", "BND", "Z")]


def write(tmp_path, lines, free=False, name="f.mps"):
    text = "\n".join(lines + ["ENDATA"]) + "\n"
    if free:  # the free layout: each run of blanks one blank
        text = "\n".join((" " if l[:1] == " " else "") + " ".join(l.split()) for l in text.split("\n"))
    path = str(tmp_path / name)
    with open(path, "w") as f:
        f.write(text)
    return path


LAYOUTS = [False, True]


def same(a, b):
    """Two lists of Sos or Cone alike, their arrays element by element."""
    return len(a) == len(b) and all(
        all(np.array_equal(u, v) if isinstance(u, np.ndarray) else u == v for u, v in zip(x, y))
        for x, y in zip(a, b))


@pytest.mark.parametrize("free", LAYOUTS)
def test_quadratic_constraints(tmp_path, free):
    path = write(tmp_path, HEAD + RHS + ["QCMATRIX   LIM1", rec("", "X", "X", "2"), rec("", "X", "Y", "1"),
                                          rec("", "Y", "X", "1"), "QSECTION   LIM2", rec("", "Y", "Y", "3"),
                                          rec("", "Y", "Z", "-1")], free)
    p = mpsinp.read(path)
    assert [q.row for q in p.quadratic_constraints] == [0, 1]
    np.testing.assert_array_equal(p.quadratic_constraints[0].Q.toarray(), [[2, 1, 0], [1, 0, 0], [0, 0, 0]])
    # QSECTION's lower triangle mirrored in: the whole matrix.
    np.testing.assert_array_equal(p.quadratic_constraints[1].Q.toarray(), [[0, 0, 0], [0, 3, -1], [0, -1, 0]])
    assert p.nqnz == 0
    s = p.to_scipy()
    assert len(s.quadratic_constraints) == 2 and s.quadratic_constraints[1].row == 1
    for method in (p.to_milp, p.to_linprog):
        with pytest.raises(ValueError, match="2 quadratic constraints"):
            method()
    # The routine's model reads none of it: QCMATRIX is a header it does not
    # know, read as data records.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        r = mpsinp.read(path, model="routine", strict=False)
    assert r.quadratic_constraints == [] and "header that opens nothing" in " ".join(r.notes)


@pytest.mark.parametrize("free", LAYOUTS)
def test_sos_cones_indicators(tmp_path, free):
    path = write(tmp_path, HEAD + RHS + BOUNDS + [
        "SOS", rec(" S1", "set1", "", "5"), rec("", "X", "", "1.5"), rec("", "Y", "", "2"),
        rec(" S2", "set2"), rec("", "Y"), rec("", "Z", "", "3"),
        "CSECTION      K1        0.0       QUAD", rec("", "Z"), rec("", "X"),
        "CSECTION      K2        0.25      PPOW", rec("", "X"), rec("", "Y"), rec("", "Z"),
        "INDICATORS", rec(" IF", "LIM1", "Z", "1"), rec(" IF", "LIM2", "Z", "0")], free)
    p = mpsinp.read(path)
    assert [(s.name, s.type, s.priority) for s in p.sos] == [("set1", 1, 5), ("set2", 2, 0)]
    np.testing.assert_array_equal(p.sos[0].columns, [0, 1])
    np.testing.assert_array_equal(p.sos[0].weights, [1.5, 2])
    np.testing.assert_array_equal(p.sos[1].weights, [0, 3])
    assert [(k.name, k.type, k.parameter) for k in p.cones] == [("K1", "QUAD", 0.0), ("K2", "PPOW", 0.25)]
    np.testing.assert_array_equal(p.cones[0].columns, [2, 0])
    assert p.indicators == [mpsinp.Indicator(0, 2, 1), mpsinp.Indicator(1, 2, 0)]
    s = p.to_scipy()
    assert s.sos == p.sos and s.cones == p.cones and s.indicators == p.indicators
    with pytest.raises(ValueError) as e:
        p.to_milp()
    assert all(w in str(e.value) for w in ("2 SOS sets", "2 cones", "2 indicator constraints"))
    # Capacities given: the later sections' room comes from a sizing pass.
    q = mpsinp.read(path, maxrows=3, maxcols=3, maxnz=20)
    assert same(q.sos, p.sos) and same(q.cones, p.cones) and q.indicators == p.indicators
    # The summary's lines.
    text = mpsinp.summary(path, p).decode()
    assert "sos        2 sets (S1 1, S2 1), 4 members\n" in text
    assert "cones      2 cones, 5 members\n" in text and "indicators 2\n" in text


# min 1/2 x'Qx + c'x subject to x + y = 3, y + z = 2, its quadratic part in
# three forms.
QP_HEAD = ["NAME          EQP", "ROWS", " N  OBJ", " E  C1", " E  C2", "COLUMNS",
           rec("", "X", "OBJ", "-1", "C1", "1"), rec("", "Y", "OBJ", "-2", "C1", "1"), rec("", "Y", "C2", "1"),
           rec("", "Z", "C2", "1"), "RHS", rec("", "RHS", "C1", "3", "C2", "2")]
QP_FORMS = {
    "QUADOBJ": ["QUADOBJ", rec("", "X", "X", "4", "Y", "1"), rec("", "Y", "Y", "2"), rec("", "Z", "Z", "6")],
    "QUADOBJ shuffled": ["QUADOBJ", rec("", "Z", "Z", "6"), rec("", "Y", "X", "1"), rec("", "Y", "Y", "2"),
                         rec("", "X", "X", "4")],
    "QSECTION": ["QSECTION      OBJ", rec("", "Z", "Z", "6"), rec("", "X", "Y", "1", "X", "4"),
                 rec("", "Y", "Y", "2")],
    "QMATRIX": ["QMATRIX", rec("", "X", "X", "4", "Y", "1"), rec("", "Y", "X", "1", "Y", "2"),
                rec("", "Z", "Z", "6")],
}


def kkt(p):
    """The optimum of an equality-constrained QP from its KKT system."""
    s = p.to_scipy(symmetric=True)
    n, m = p.ncols, p.nrows
    k = np.block([[s.Q.toarray(), s.A.toarray().T], [s.A.toarray(), np.zeros((m, m))]])
    return np.linalg.solve(k, np.concatenate([-s.c, s.row_lower]))[:n]


@pytest.mark.parametrize("free", LAYOUTS)
def test_a_qp_in_each_form_solves_to_the_same_optimum(tmp_path, free):
    solved = {}
    for form, lines in QP_FORMS.items():
        p = mpsinp.read(write(tmp_path, QP_HEAD + lines, free, name=form.replace(" ", "_") + ".mps"))
        np.testing.assert_array_equal(p.quadratic().toarray(), [[4, 0, 0], [1, 2, 0], [0, 0, 6]])
        solved[form] = kkt(p)
    # By hand: x = 3 - y, z = 2 - y: 5y^2 - 22y + 27, least at y = 2.2.
    for form, x in solved.items():
        np.testing.assert_allclose(x, [0.8, 2.2, -0.2], atol=1e-12, err_msg=form)


def test_qmatrix_whose_pair_differs_is_wrong(tmp_path):
    path = write(tmp_path, QP_HEAD + ["QMATRIX", rec("", "X", "X", "4", "Y", "1"), rec("", "Y", "X", "3")])
    with pytest.raises(mpsinp.MpsError, match="mirror differ"):
        mpsinp.read(path)
    with pytest.warns(mpsinp.MpsWarning, match="mirror differ"):
        p = mpsinp.read(path, strict=False)
    assert p.quadratic()[1, 0] == 2.0  # the mean


@pytest.mark.parametrize("order", [["RHS", "BOUNDS", "RANGES"], ["BOUNDS", "RANGES", "RHS"], ["BOUNDS", "RANGES"]])
def test_linear_sections_in_any_order(tmp_path, order):
    sections = {"RHS": RHS, "BOUNDS": BOUNDS, "RANGES": ["RANGES", rec("", "RNG", "LIM1", "2.5")]}
    usual = mpsinp.read(write(tmp_path, HEAD + RHS + sections["RANGES"] + BOUNDS, name="usual.mps"))
    p = mpsinp.read(write(tmp_path, HEAD + sum((sections[s] for s in order), [])))
    np.testing.assert_array_equal(p.lower, usual.lower)
    np.testing.assert_array_equal(p.upper, usual.upper)
    np.testing.assert_array_equal(p.rhs, usual.rhs if "RHS" in order else np.zeros(3))


def test_routine_model_is_unchanged(tmp_path):
    # A file with every later section: the routine's model reads what
    # mpsinp reads, and none of the later sections.
    path = write(tmp_path, HEAD + RHS + ["QUADOBJ", rec("", "Y", "Y", "1"), rec("", "X", "X", "2"),
                                          "SOS", rec(" S1", "s"), rec("", "X")])
    r = mpsinp.read(path, model="routine", check=False)
    assert r.status == -1 and r.message.startswith("Wrong column order in QUADOBJ")
    assert r.sos == [] and r.quadratic_constraints == []
    p = mpsinp.read(path)
    assert p.nqnz == 2 and len(p.sos) == 1
