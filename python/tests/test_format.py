"""Tests of the layouts that read() takes: free-format twins of the bundled
fixed files (fields apart by blanks and tabs, names lengthened past 8
characters) read with format="auto" and "free" to the arrays of the fixed
file; format="fixed" on a free file and its warning; p.format, size() and
python3 -m mpsinp --format; a bad free field fails with its line."""

import os
import subprocess
import sys
import warnings

import numpy as np
import pytest

import mpsinp

ROOT = os.environ.get("MPSINP_SOURCE") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
MIPFREE = os.path.join(DATA, "mip_max_free.mps")
MIPMAX = os.path.join(DATA, "mip_max.mps")
MPSREAD = os.environ.get("MPSREAD")
ARRAYS = ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost", "colkind", "integrality")
FIXED_FILES = [os.path.join(ROOT, "examples", "example.mps")] + \
    [os.path.join(ROOT, "tests", "data", n) for n in ("qp_small.mps", "afiro.mps", "adlittle.mps")] + \
    [os.path.join(DATA, n) for n in ("mip_max.mps", "mip_cover.mps")]

# The fixed columns of a data record's six fields (0-based slices), and
# which of them hold names, by section (fields counted from 0: the code is
# field 0).
FIELDS = ((1, 3), (4, 12), (14, 22), (24, 36), (39, 47), (49, 61))
NAME_FIELDS = {"ROWS": (1,), "COLUMNS": (1, 2, 4), "RHS": (1, 2, 4), "RANGES": (1, 2, 4), "BOUNDS": (1, 2),
               "QUADOBJ": (1, 2, 4)}
SEPARATORS = (" ", "\t", "   ", " \t ", "\t\t")


def free_twin(text, suffix):
    """The fixed-format text rewritten in free format: the fields of each
    record cut at their columns and written apart by blanks and tabs in
    turn, an empty field (a set without a name) left out, every name but
    the markers' words followed by suffix (so "" keeps the names). None
    when a name holds a blank, which free format can't write."""
    out, section, k = [], None, 0
    for line in text.splitlines():
        if not line.strip() or line.startswith("*"):
            out.append(line)
            continue
        if not line[0].isspace():
            section = line.split()[0]
            if section == "NAME":
                line = "NAME\t" + line[14:22].strip() + suffix
            out.append(line)
            continue
        # Names keep a leading blank (and then can't be written); values and
        # codes lose theirs.
        names = NAME_FIELDS.get(section, ())
        fields = [line[a:b].rstrip() if i in names else line[a:b].strip() for i, (a, b) in enumerate(FIELDS)]
        marker = "'MARKER'" in fields
        for i in names:
            if fields[i] and not marker:
                fields[i] += suffix
        fields = [f for f in fields if f]
        if any(" " in f for f in fields):
            return None
        line = SEPARATORS[k % len(SEPARATORS)]
        for f in fields:
            k += 1
            line += f + SEPARATORS[k % len(SEPARATORS)]
        out.append(line.rstrip(" ") if k % 2 else line)  # trailing blanks on some lines
    return "\n".join(out) + "\n"


def read_quiet(path, **kw):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        return mpsinp.read(path, **kw)


def note_warnings(p, path):
    """The warnings that read() gives for the notes of p, read from path:
    FILE:LINE: text for each note that is no convention applied."""
    bits = [k for k in range(32) if p.note_bits >> k & 1]
    return ["%s%s: %s%s" % (path, ":%d" % line if line else "", text, " (%d times)" % n if n > 1 else "")
            for k, text, line, n in zip(bits, p.notes, p.note_lines, p.note_counts)
            if not mpsinp.NOTES_CONVENTION >> k & 1]


def same_model(p, q, suffix=""):
    """p and q hold the same model; q's names are p's followed by suffix."""
    for k in ("status", "nrows", "ncols", "nnz", "nqcols", "nqnz", "marker_columns", "sense", "objective_rhs",
              "note_bits"):
        assert getattr(p, k) == getattr(q, k), k
    for k in ARRAYS:
        np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)
    assert list(q.row_names) == [n + suffix for n in p.row_names]
    assert list(q.col_names) == [n + suffix for n in p.col_names]
    for k in ("name", "objective_name", "rhs_name", "ranges_name", "bounds_name"):
        want = getattr(p, k)
        assert getattr(q, k) == (want + suffix if want else ""), k


@pytest.mark.parametrize("suffix", ["", "_past_eight", "_a_name_well_past_eight_characters"])
@pytest.mark.parametrize("format", ["auto", "free"])
@pytest.mark.parametrize("path", FIXED_FILES, ids=os.path.basename)
def test_free_twin_reads_to_the_fixed_model(tmp_path, path, format, suffix):
    with open(path) as f:
        text = f.read()
    twin = str(tmp_path / "twin.mps")
    with open(twin, "w") as f:
        f.write(free_twin(text, suffix))
    p = read_quiet(path)
    assert p.format == "fixed" and not p.freeform
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always", mpsinp.MpsWarning)
        q = mpsinp.read(twin, format=format)
    assert [str(w.message) for w in got] == note_warnings(q, twin)  # no free-format warning
    assert q.format == "free" and not q.freeform and q.sized
    same_model(p, q, suffix)
    # names=False: the storage the long names need is still given.
    r = read_quiet(twin, format=format, names=False)
    assert r.format == "free" and r.col_names is None
    for k in ARRAYS:
        np.testing.assert_array_equal(getattr(p, k), getattr(r, k), err_msg=k)


def test_bundled_free_fixture_is_the_fixed_twin():
    # The hand-written free file: tabs, OBJSENSE on one line, names of up
    # to 24 characters, a BV bound without a value.
    p, q = read_quiet(MIPMAX), read_quiet(MIPFREE)
    assert (p.format, q.format) == ("fixed", "free")
    for k in ("nrows", "ncols", "nnz", "marker_columns", "sense", "objective_rhs"):
        assert getattr(p, k) == getattr(q, k), k
    # The peers read no value for BV: [0, 1] either way, and no note.
    assert q.note_bits == p.note_bits
    for k in ARRAYS:
        np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)
    # The routine's model notes the BV bound without a value.
    assert read_quiet(MIPFREE, model="routine").note_bits == read_quiet(MIPMAX, model="routine").note_bits | 64
    assert list(q.col_names) == ["make_x_units", "make_y_units", "make_z_fraction", "build_b_or_not"]
    assert list(q.row_names) == ["capacity_limit", "limit_on_x_and_b"]
    assert (q.name, q.objective_name, q.rhs_name, q.bounds_name) == (
        "MIPMAX_IN_FREE_FORMAT", "total_profit_of_the_plan", "rhs_of_the_plan", "bounds_of_the_plan")
    from scipy.optimize import milp
    r = milp(**q.to_milp())
    assert abs(q.sense * r.fun + q.objective_constant - 13.0) < 1e-9


# A free file that fixed columns read too, into nonsense: names cut at 8
# characters, values taken from the wrong columns.
FREE_LONG = ("NAME\tLONGNAMES\nROWS\n N  objective\n L  constraint_1\n L  constraint_2\nCOLUMNS\n" +
             "".join("    variable_%d\tobjective  1.5  constraint_%d  2.5\n" % (j, 1 + j % 2) for j in range(1, 13)) +
             "RHS\n    rhs  constraint_1  4.0\nENDATA\n")


@pytest.fixture
def free_long(tmp_path):
    path = str(tmp_path / "long.mps")
    with open(path, "w") as f:
        f.write(FREE_LONG)
    return path


def test_fixed_on_a_free_file_warns(free_long):
    # Read as fixed columns, the free file is cut into other fields: the
    # sizing pass flags it, and only then is there the free-format warning.
    z = mpsinp.size(free_long, format="fixed")
    assert z.status == 0 and z.freeform and z.format == "fixed"
    # Strict, the fields that run off their columns fail the read; lenient,
    # they warn after the free-format warning.
    with pytest.raises(mpsinp.MpsError) as e:
        read_quiet(free_long, format="fixed")
    assert e.value.note == 2048 and e.value.status == 0 and e.value.line == 3
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always", mpsinp.MpsWarning)
        p = mpsinp.read(free_long, format="fixed", strict=False)
    assert [str(w.message) for w in got] == [mpsinp.FREEFORM_WARNING] + note_warnings(p, free_long)
    assert p.format == "fixed" and p.freeform
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        q = mpsinp.read(free_long)
    assert q.format == "free" and not q.freeform and q.nnz == 12 and list(q.cost) == [1.5] * 12
    assert (p.ncols, p.nnz) != (q.ncols, q.nnz)
    assert list(q.col_names) == ["variable_%d" % j for j in range(1, 13)]
    # A free file that fixed columns can't read: a failure, read as fixed.
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(MIPFREE, format="fixed")
    assert e.value.problem.format == "fixed" and e.value.line > 0
    # The sizing task says free too when it read the file as free.
    for format in ("auto", "free"):
        z = mpsinp.size(MIPFREE, format=format)
        assert z.status == 0 and z.freeform and z.format == "free", format
        assert z.namebytes >= sum(len(n) for n in read_quiet(MIPFREE).col_names)


@pytest.mark.parametrize("format, read_as", [("auto", "fixed"), ("fixed", "fixed"), ("free", "free")])
def test_fixed_file_with_blanks_in_names(tmp_path, format, read_as):
    # Names with a blank inside stay fixed columns under the automatic
    # choice; read as free, the same file is cut at the blanks.
    text = ("NAME          BLANKS\nROWS\n N  COST\n L  LIM 1\nCOLUMNS\n"
            "    X 1       COST               1.0   LIM 1              2.0\n"
            "RHS\n    RHS       LIM 1              4.0\nENDATA\n")
    path = str(tmp_path / "blanks.mps")
    with open(path, "w") as f:
        f.write(text)
    p = mpsinp.read(path, format=format, check=False)
    assert p.format == read_as
    if read_as == "fixed":
        assert p.status == 0 and list(p.col_names) == ["X 1"] and list(p.row_names) == ["LIM 1"]
        assert list(p.values) == [2.0] and list(p.rhs) == [4.0]
    else:
        assert p.status != 0 or list(p.row_names) != ["LIM 1"]


@pytest.mark.parametrize("record, line", [
    (" x1 obj 1 c1 one", 6),            # a value that is no number
    (" x1 obj 1 c1 1..5", 6),           # two decimal points
    (" x1 obj", 6),                     # a name without its value
])
def test_bad_free_field_fails_with_its_line(tmp_path, record, line):
    text = "NAME P FREE\nROWS\n N obj\n L c1\nCOLUMNS\n%s\nRHS\n rhs c1 4\nENDATA\n" % record
    path = str(tmp_path / "bad.mps")
    with open(path, "w") as f:
        f.write(text)
    for format in ("auto", "free"):
        with pytest.raises(mpsinp.MpsError) as e:
            mpsinp.read(path, format=format)
        assert e.value.status == -1 and e.value.line == line, format
        assert e.value.problem.format == "free"
        assert str(e.value).startswith("%s:%d: " % (path, line))


def test_name_past_the_limit_fails_with_its_line(tmp_path):
    # 255 characters are a name; 256 are an error at the record, not a cut.
    for n, ok in ((255, True), (256, False)):
        name = "c" * n
        text = "NAME P FREE\nROWS\n N obj\n L %s\nCOLUMNS\n x obj 1 %s 2\nRHS\nENDATA\n" % (name, name)
        path = str(tmp_path / ("n%d.mps" % n))
        with open(path, "w") as f:
            f.write(text)
        p = mpsinp.read(path, check=False)
        if ok:
            assert p.status == 0 and list(p.row_names) == [name] and p.format == "free"
        else:
            assert p.status == -1 and p.line == 4 and p.format == "free", (p.message, p.line)


def test_capacities_given_long_names_still_read():
    # All three capacities given and no namecap: the room for names of 8
    # characters is too little for these, so the names are sized and the
    # file read again; a namecap given too small is the routine's failure.
    z = mpsinp.size(MIPFREE)
    caps = dict(maxrows=z.maxrows, maxcols=z.maxcols, maxnz=z.maxnz)
    p = read_quiet(MIPFREE, **caps)
    assert not p.sized and p.format == "free" and p.status == 0
    assert list(p.col_names)[0] == "make_x_units"
    with pytest.raises(mpsinp.MpsError) as e:
        read_quiet(MIPFREE, namecap=16, **caps)
    assert e.value.line > 0


def test_format_argument_checked():
    for f in ("FREE", "", None, 1):
        with pytest.raises(ValueError):
            mpsinp.read(MIPMAX, format=f)
        with pytest.raises(ValueError):
            mpsinp.size(MIPMAX, format=f)


def module(*args):
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(mpsinp.__file__)))
    return subprocess.run([sys.executable, "-m", "mpsinp"] + list(args), capture_output=True, env=env,
                          check=False)


@pytest.mark.parametrize("args, layout, warned", [
    ([], "free", False), (["--format", "auto"], "free", False), (["--format=free"], "free", False),
    (["--format", "fixed", "--lenient"], "fixed", True)])
def test_module_format_option_and_line(free_long, args, layout, warned):
    out = module(*(args + [free_long]))
    lines = out.stdout.split(b"\n")
    assert lines[0] == b"file       " + os.fsencode(free_long)
    assert lines[1] == b"format     " + layout.encode()
    assert lines[2] == b"model      peers"
    assert (b"warning    " + mpsinp.FREEFORM_WARNING.encode() in lines) == warned
    assert out.returncode == 0
    if layout == "fixed":
        # Strict, the fields off their columns fail it, after the summary.
        strict = module("--format", "fixed", free_long)
        assert strict.returncode == 1 and strict.stdout == out.stdout
        assert strict.stderr.startswith(os.fsencode(free_long) + b":3: ")
    if layout == "free":
        assert lines[5] == b"entries    12"
        # The fixture and its fixed twin: the same lines after the file and
        # format lines, up to the names.
        free = module(MIPFREE).stdout.split(b"\n")
        fixed = module(MIPMAX).stdout.split(b"\n")
        assert (free[1], fixed[1]) == (b"format     free", b"format     fixed")
        assert free[2:11] == fixed[2:11] and free[10] == b"status     0"


@pytest.mark.parametrize("args", [["--format"], ["--format", "loose", MIPMAX], ["--format=", MIPMAX]])
def test_module_format_option_refused(args):
    out = module(*args)
    assert out.returncode == 2 and b"--format needs fixed, free or auto" in out.stderr and out.stdout == b""


@pytest.mark.parametrize("format", ["fixed", "free", "auto"])
@pytest.mark.parametrize("path", [MIPFREE, MIPMAX], ids=os.path.basename)
def test_module_as_mpsread_format(path, format):
    # python3 -m mpsinp --format F and mpsread --format F print the same.
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    py = module("--format", format, path)
    c = subprocess.run([MPSREAD, "--format", format, path], capture_output=True, check=False)
    assert (py.returncode, py.stdout, py.stderr) == (c.returncode, c.stdout, c.stderr)


def netlib_names():
    with open(os.path.join(ROOT, "tests", "netlib.tsv")) as f:
        rows = [line.split("\t")[0] for line in f if line.strip() and not line.startswith("#")]
    return sorted(rows[1:])


@pytest.mark.parametrize("name", netlib_names())
def test_netlib_free_twin(tmp_path, name):
    # Each Netlib file rewritten in free format, names lengthened past 8
    # characters, reads with the automatic choice to the fixed file's model.
    folder = os.environ.get("MPSINP_NETLIB_DIR") or os.path.join(ROOT, "..", "shared", "data", "netlib")
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        pytest.skip("%s is not in the Netlib folder %s" % (name, folder))
    with open(path, encoding="latin-1", newline="") as f:
        text = f.read().replace("\r\n", "\n")
    p = read_quiet(path)
    twin = free_twin(text, "_in_free_form")
    if twin is None:
        # A name with a blank in it, which free format can't write.
        assert any(" " in n for n in list(p.row_names) + list(p.col_names)), name
        return
    out = str(tmp_path / name)
    with open(out, "w", encoding="latin-1") as f:
        f.write(twin)
    q = read_quiet(out)
    assert q.format == "free" and not q.freeform
    same_model(p, q, "_in_free_form")


def test_late_long_number_read_as_free(tmp_path):
    # 250 records that fixed columns hold, then one whose number runs past
    # its field: the automatic layout reads the whole file as free format
    # (format "free"), as format="free" does, and cuts no number; fixed
    # columns asked for cut it, a wrong file (strict fails, lenient warns).
    cols = ["    C%04d     OBJ                1.0   LIM1               1.0" % j for j in range(250)]
    cols.append("    LAST      OBJ                1.0   LIM1               65.1139494114701")
    text = "\n".join(["NAME          LATE", "ROWS", " N  OBJ", " L  LIM1", "COLUMNS"] + cols +
                     ["RHS", "    RHS       LIM1               4.0", "ENDATA"]) + "\n"
    path = str(tmp_path / "late.mps")
    with open(path, "w") as f:
        f.write(text)
    p = mpsinp.read(path)
    q = mpsinp.read(path, format="free")
    assert (p.format, q.format) == ("free", "free") and p.values[-1] == 65.1139494114701
    for k in ARRAYS:
        np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)
    with pytest.raises(mpsinp.MpsError) as e:
        read_quiet(path, format="fixed")  # the free-format warning before the error
    assert e.value.line == 256 and e.value.status == 0
    r = read_quiet(path, format="fixed", strict=False)
    assert r.format == "fixed" and r.values[-1] != 65.1139494114701
