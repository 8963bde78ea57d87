"""Tests of the ctypes module: arrays as the routine returns them, the SciPy
and linprog forms, failures and warnings, capacities from the sizing
routine, one pass with the capacities given (a FIFO), the free-format
warning, gzip input, the summary of python3 -m mpsinp, and Netlib files
against mpsread --json and their known optima."""

import gzip
import json
import os
import subprocess
import sys
import threading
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
    """What the C routine returned, through mpsread --json --lenient (its
    own call)."""
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    out = subprocess.run([MPSREAD, "--json", "--lenient", "--infinity", repr(infinity), path], capture_output=True,
                         check=False)
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout.decode("ascii"))


def test_example_arrays():
    # The routine's model.
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(EXAMPLE, infinity=INF, model="routine")
    assert (p.status, p.message) == (0, "")
    # X4's MI bound and MYEQN's range: conventions applied, noted without a warning
    assert p.notes == ["MI bound: the upper bound is set to 0", "RANGES entry on an E row"]
    assert [str(w.message) for w in got] == []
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


def test_example_peers_model():
    # The peers' model of the same file: MI leaves X4's upper bound
    # infinite, and MYEQN's range 3 makes it 7 <= row <= 10; the rest as the
    # routine reads it.
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        p = mpsinp.read(EXAMPLE, infinity=INF)
    q = mpsinp.read(EXAMPLE, infinity=INF, model="routine")
    assert p.notes == [mpsinp.PEERS_NOTE_TEXTS[0], mpsinp.PEERS_NOTE_TEXTS[1]]
    np.testing.assert_array_equal(p.lower, [0, -1, -INF, -INF, -2.5, 0, 0, -INF])
    np.testing.assert_array_equal(p.upper, [4, 1, INF, INF, 0, INF, 3, 0])
    for k in ("rowind", "values", "colcount", "qcolcount", "cost", "rhs"):
        np.testing.assert_array_equal(getattr(p, k), getattr(q, k), err_msg=k)


@pytest.mark.parametrize("platform,pointer_bytes,first,stem", [
    ("win32", 8, "mpsinp64.dll", "mpsinp64"),   # 64-bit Python on Windows
    ("win32", 4, "mpsinp.dll", "mpsinp"),       # 32-bit Python on Windows
    ("linux", 8, "libmpsinp.so.0", "mpsinp"),
    ("linux", 4, "libmpsinp.so.0", "mpsinp"),
])
def test_library_of_its_own_bitness(platform, pointer_bytes, first, stem):
    names, found = mpsinp._library_names(platform, pointer_bytes)
    assert (names[0], found) == (first, stem)
    if platform == "win32":
        # Never the DLL of the other bitness, which the process can't load.
        other = "mpsinp.dll" if pointer_bytes == 8 else "mpsinp64.dll"
        assert other not in names


def test_example_scipy():
    # The routine's model (MYEQN an equality row, its range passed over);
    # test_example_peers_model has the peers' row bounds.
    s = mpsinp.read(EXAMPLE, infinity=INF, model="routine").to_scipy()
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
    # The routine's model: the peers' reads QUADOBJ's columns in any order.
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(os.path.join(TOOLDATA, name), model="routine")
    assert e.value.status == status and e.value.message.startswith(text)
    assert text in str(e.value)


def test_capacity_given_by_caller():
    with pytest.raises(mpsinp.MpsError, match="To many rows") as e:
        mpsinp.read(EXAMPLE, maxrows=2)
    assert e.value.problem.nrows == 3  # counted up before the test
    p = mpsinp.read(EXAMPLE, maxrows=2, check=False)
    assert p.status == -1 and p.message == "To many rows."


def test_warning_is_visible():
    # The routine's model: its warning, and the note of a duplicate entry:
    # lenient, a warning each; strict, an MpsError at the entry.
    path = os.path.join(TOOLDATA, "qp_duplicate.mps")
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(path, model="routine", strict=False)
    assert p.status == 0 and p.nqnz == 4
    assert [str(w.message) for w in got] == ["Duplicate entry in Quadobj:X        Y",
                                             "%s:22: %s" % (path, mpsinp.NOTE_TEXTS[16])]
    with pytest.raises(mpsinp.MpsError) as e, warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        mpsinp.read(path, model="routine")
    assert (e.value.line, e.value.note) == (22, 65536)
    # The peers' model sums the entry, as HiGHS does, without a warning.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        q = mpsinp.read(path)
    assert q.status == 0 and q.nqnz == 4 and q.quadratic()[1, 0] == 0.5 + 0.7  # with the F row's


def test_no_warning_on_clean_file():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        mpsinp.read(QP)


def deep_folder(base, length, leaf):
    """Nested folders with UTF-8 names under base, made, such that
    folder/leaf takes length bytes; the folder (str)."""
    folder, k = str(base), 0
    while len(os.fsencode(os.path.join(folder, leaf))) + 200 < length:
        folder = os.path.join(folder, "répertoire-%d-ÄÖÜ-ñ-€-%s" % (k, "x" * 150))
        k += 1
    folder = os.path.join(folder, "y" * (length - len(os.fsencode(os.path.join(folder, leaf))) - 1))
    os.makedirs(folder)
    assert len(os.fsencode(os.path.join(folder, leaf))) == length
    return folder


def test_long_utf8_paths(tmp_path):
    # A path of 4,000 bytes, folders and file named in UTF-8, as str and as
    # bytes: sized and read as the same file under a short path, with and
    # without capacities; one that names no file says so by its end.
    folder = deep_folder(tmp_path, 4000, "problème-ü.mps")
    path = os.path.join(folder, "problème-ü.mps")
    with open(AFIRO, "rb") as f, open(path, "wb") as g:
        g.write(f.read())
    plain = mpsinp.read(AFIRO, infinity=INF)
    assert mpsinp.size(path) == mpsinp.size(AFIRO)
    mr, mc, mz = plain.capacities
    for p in (mpsinp.read(path, infinity=INF), mpsinp.read(os.fsencode(path), infinity=INF),
              mpsinp.read(path, infinity=INF, maxrows=mr, maxcols=mc, maxnz=mz)):
        assert (p.status, p.nrows, p.ncols, p.nnz, p.name) == (0, 27, 32, 83, "AFIRO")
        for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
            np.testing.assert_array_equal(getattr(p, k), getattr(plain, k), err_msg=k)
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(os.path.join(folder, "absent-é.mps"))
    assert e.value.message.startswith("File not found:...")
    assert e.value.message.encode("latin-1").endswith("/absent-é.mps".encode())
    with pytest.raises(ValueError, match="NUL"):
        mpsinp.read(path + "\0")


@pytest.mark.skipif(not hasattr(os, "mkfifo"), reason="no FIFOs on this system")
def test_fifo_at_a_long_path_copied_into_a_long_tmpdir(tmp_path, monkeypatch):
    # A FIFO under a 4,000-byte path, copied into a TMPDIR as deep, sized
    # and read there; the copy is gone afterwards.
    folder = deep_folder(tmp_path, 4000, "fifo-ü")
    fifo = os.path.join(folder, "fifo-ü")
    os.mkfifo(fifo)
    monkeypatch.setenv("TMPDIR", folder)
    monkeypatch.setattr(mpsinp.tempfile, "tempdir", None)  # TMPDIR is read again
    plain = mpsinp.read(QP, infinity=INF)
    with open(QP, "rb") as f:
        w = FifoWriter(fifo, f.read())
    p = mpsinp.read(fifo, infinity=INF)
    assert w.finish()
    assert p.sized and p.capacities == plain.capacities and (p.status, p.nqnz) == (0, plain.nqnz)
    np.testing.assert_array_equal(p.values, plain.values)
    assert os.listdir(folder) == ["fifo-ü"]


def test_long_utf8_path_summary_as_mpsread(tmp_path):
    # python3 -m mpsinp and mpsread on a 4,000-byte path, read and missing.
    folder = deep_folder(tmp_path, 4000, "qp-ü.mps")
    path = os.path.join(folder, "qp-ü.mps")
    with open(QP, "rb") as f, open(path, "wb") as g:
        g.write(f.read())
    assert same_summary(path).startswith(b"file       " + os.fsencode(path) + b"\nformat ")
    same_summary(os.path.join(folder, "absent-é.mps"))


def test_sized_capacities():
    # Rows and columns (the F row's included) exactly; the entries as the
    # records hold them, and one place more.
    z = mpsinp.size(QP)
    assert (z.status, z.message, z.freeform) == (0, "", False)
    p = mpsinp.read(QP)
    assert p.sized and not p.freeform
    assert p.capacities == (z.maxrows, z.maxcols, z.maxnz)
    assert (z.maxrows, z.maxcols) == (p.nrows, p.ncols) == (3, 4)
    assert z.maxnz >= p.nnz + p.nqnz + 1
    # one row or column less fails
    with pytest.raises(mpsinp.MpsError, match="To many rows"):
        mpsinp.read(QP, maxrows=z.maxrows - 1)
    with pytest.raises(mpsinp.MpsError, match="To many columns"):
        mpsinp.read(QP, maxcols=z.maxcols - 1)


def test_sizing_refusal_as_a_failed_call(tmp_path):
    # The sizing routine refuses a file that is no MPS file: its status and
    # message, as from a failed call, and nothing read.
    path = str(tmp_path / "no.mps")
    with open(path, "wb") as f:
        f.write(b"this is no MPS file\n")
    z = mpsinp.size(path)
    assert z.status == -1 and z.message == "FATAL : NAME  RECORD NOT FOUND"
    with pytest.raises(mpsinp.MpsError) as e:
        mpsinp.read(path)
    assert (e.value.status, e.value.message) == (z.status, z.message)
    p = mpsinp.read(path, check=False)
    assert p.sized and (p.nrows, p.ncols, p.nnz, len(p.rowind)) == (0, 0, 0, 0)
    assert mpsinp.size(os.path.join(TOOLDATA, "missing.mps")).message.startswith("File not found:")


@pytest.mark.parametrize("path", [EXAMPLE, QP, os.path.join(TOOLDATA, "qp_duplicate.mps")])
def test_same_as_mpsread(path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", mpsinp.MpsWarning)
        p = mpsinp.read(path, infinity=INF, strict=False)
    j = routine(path)
    for k in ("status", "nrows", "ncols", "nnz", "nqcols", "nqnz"):
        assert getattr(p, k) == j[k], k
    assert p.message == j["message"]
    for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
        np.testing.assert_array_equal(getattr(p, k), j[k], err_msg=k)


def netlib_sets():
    # tests/netlib.tsv: the Netlib files the tests know: file, set (lp or
    # infeas), rows, columns, entries; "#" lines aside, a header first.
    with open(os.path.join(ROOT, "tests", "netlib.tsv")) as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    return {r[0]: r[1] for r in rows[1:]}


def netlib_files():
    return sorted(netlib_sets())


def netlib_file(name):
    """The path of the Netlib file name; the test is skipped, naming it, when
    the Netlib folder does not hold it."""
    path = os.path.join(NETLIB, name)
    if not os.path.isfile(path):
        pytest.skip("%s is not in the Netlib folder %s" % (name, NETLIB))
    return path


@pytest.mark.parametrize("name", netlib_files())
def test_netlib_csc_matches_routine(name):
    path = netlib_file(name)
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
@pytest.mark.parametrize("format", ["fixed", "free", "auto"])
def test_capacities_as_mpsread_chooses(tmp_path, name, text, format):
    # The module and mpsread take the same capacities from the sizing
    # routine, and get the same outcome, in each layout; with status 0,
    # rows and columns exactly.
    path = str(tmp_path / "f.mps")
    with open(path, "wb") as f:
        f.write(text)
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    out = subprocess.run([MPSREAD, "--json", "--format", format, path], capture_output=True, check=False)
    j = json.loads(out.stdout.decode("ascii"))
    p = mpsinp.read(path, check=False, format=format)
    assert p.capacities == (j["maxrows"], j["maxcols"], j["maxnz"])
    assert (p.status, p.message, p.freeform, p.format) == (j["status"], j["message"], j["freeform"], j["format"])
    assert j["sizing"] == ("sized" if p.capacities != (0, 0, 0) else "refused")
    if p.status == 0:
        assert p.capacities[:2] == (p.nrows, p.ncols)


# ---- one pass with the capacities given --------------------------------------

class FifoWriter:
    """A thread that opens the FIFO, writes data into it and closes it. The
    holder end is open once the writer has opened the FIFO, so that a reader
    that opens it then finds a writer."""

    def __init__(self, fifo, data):
        self.done = False

        def write():
            with open(fifo, "wb") as f:
                for at in range(0, len(data), 1000):
                    f.write(data[at:at + 1000])
            self.done = True

        self.thread = threading.Thread(target=write)
        self.thread.start()
        self.holder = os.open(fifo, os.O_RDONLY)  # returns when the writer has opened it

    def finish(self):
        os.close(self.holder)
        self.thread.join(60)
        return self.done


@pytest.mark.skipif(not hasattr(os, "mkfifo"), reason="no FIFOs on this system")
def test_fifo_read_once_with_capacities(tmp_path):
    plain = mpsinp.read(AFIRO, infinity=INF)
    fifo = str(tmp_path / "fifo")
    os.mkfifo(fifo)
    with open(AFIRO, "rb") as f:
        w = FifoWriter(fifo, f.read())
    mr, mc, mz = plain.capacities
    p = mpsinp.read(fifo, infinity=INF, maxrows=mr, maxcols=mc, maxnz=mz)
    assert w.finish()
    assert not p.sized and not p.freeform
    assert (p.status, p.nrows, p.ncols, p.nnz) == (0, plain.nrows, plain.ncols, plain.nnz)
    for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
        np.testing.assert_array_equal(getattr(p, k), getattr(plain, k), err_msg=k)


@pytest.mark.skipif(not hasattr(os, "mkfifo"), reason="no FIFOs on this system")
def test_fifo_copied_sized_and_read_without_capacities(tmp_path, monkeypatch):
    # The FIFO is copied once into TMPDIR, sized and read as the file is; the
    # copy is gone afterwards. With no writer left it reads as an empty file.
    plain = mpsinp.read(QP, infinity=INF)
    fifo, tmp = str(tmp_path / "fifo"), tmp_path / "tmp"
    tmp.mkdir()
    os.mkfifo(fifo)
    monkeypatch.setenv("TMPDIR", str(tmp))
    monkeypatch.setattr(mpsinp.tempfile, "tempdir", None)  # TMPDIR is read again
    with open(QP, "rb") as f:
        w = FifoWriter(fifo, f.read())
    p = mpsinp.read(fifo, infinity=INF)
    assert w.finish()
    assert p.sized and p.capacities == plain.capacities
    assert (p.status, p.nrows, p.ncols, p.nnz, p.nqnz) == (0, plain.nrows, plain.ncols, plain.nnz, plain.nqnz)
    for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
        np.testing.assert_array_equal(getattr(p, k), getattr(plain, k), err_msg=k)
    with pytest.raises(mpsinp.MpsError, match="NAME  RECORD NOT FOUND"):
        mpsinp.read(fifo)
    assert list(tmp.iterdir()) == []


def test_gzip_file_sized_and_read(tmp_path):
    path = str(tmp_path / "qp_small.mps.gz")
    with open(QP, "rb") as f, gzip.open(path, "wb") as g:
        g.write(f.read())
    p, plain = mpsinp.read(path, infinity=INF), mpsinp.read(QP, infinity=INF)
    assert p.status == 0 and p.capacities == plain.capacities
    for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "qcolcount", "cost"):
        np.testing.assert_array_equal(getattr(p, k), getattr(plain, k), err_msg=k)


# ---- free format -------------------------------------------------------------

FREE_NAME = (b"NAME BLANK FREE\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x1 obj 1 c1 1\n x1 c2 2\n"
             b" x2 obj 1 c1 3\nRHS\n rhs c1 4 c2 5\nBOUNDS\n UP bnd x1 4\nENDATA\n")
FREE_LONG = (b"NAME          LONGNAMES\nROWS\n N  objective\n L  constraint_1\n L  constraint_2\nCOLUMNS\n" +
             b"".join(b"    variable_%d  objective  1.5  constraint_%d  2.5\n" % (j, 1 + j % 2)
                      for j in range(1, 13)) +
             b"RHS\n    rhs  constraint_1  4.0\nENDATA\n")


@pytest.mark.parametrize("text", [FREE_NAME, FREE_LONG], ids=["name_free", "long_names"])
def test_free_format_warning(tmp_path, text):
    # Read as fixed columns (format="fixed"), a free file gets the warning;
    # read as free (the automatic choice), none.
    path = str(tmp_path / "free.mps")
    with open(path, "wb") as f:
        f.write(text)
    z = mpsinp.size(path, format="fixed")
    assert z.status == 0 and z.freeform and z.format == "fixed"
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        a = mpsinp.read(path, infinity=INF)
    assert a.format == "free" and not a.freeform and a.status == 0
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        p = mpsinp.read(path, infinity=INF, check=False, format="fixed")
        try:
            q = mpsinp.read(path, infinity=INF, format="fixed")
        except mpsinp.MpsError as e:
            q = e.problem
    free = [w for w in got if issubclass(w.category, mpsinp.MpsWarning) and "free-format" in str(w.message)]
    assert len(free) == 1 and str(free[0].message) == mpsinp.FREEFORM_WARNING  # from the call with check
    assert p.freeform and q.freeform and p.sized
    # What the routine returns is not changed; with the capacities given,
    # no sizing pass and no warning.
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)
        g = mpsinp.read(path, infinity=INF, maxrows=z.maxrows, maxcols=z.maxcols, maxnz=z.maxnz, check=False,
                        format="fixed")
    assert not g.freeform and not g.sized
    assert (g.status, g.message, g.nrows, g.ncols, g.nnz) == (p.status, p.message, p.nrows, p.ncols, p.nnz)
    if p.status == 0:
        for k in ("rowind", "values", "rhs", "lower", "upper", "colcount", "cost"):
            np.testing.assert_array_equal(getattr(p, k), getattr(g, k), err_msg=k)


def bundled_files():
    dirs = [os.path.join(ROOT, "examples"), os.path.join(ROOT, "tests", "data"), TOOLDATA]
    return sorted(os.path.join(d, f) for d in dirs for f in os.listdir(d) if f.endswith(".mps"))


def test_no_free_format_warning_on_bundled_files():
    files = bundled_files()
    assert files
    for path in files:
        p = mpsinp.read(path, check=False)
        assert not p.freeform, path


def test_netlib_no_free_format_warning():
    files = [f for f in netlib_files() if os.path.isfile(os.path.join(NETLIB, f))]
    for name in files:
        with warnings.catch_warnings(record=True) as got:
            warnings.simplefilter("always", mpsinp.MpsWarning)
            p = mpsinp.read(os.path.join(NETLIB, name))
        # the notes' warnings only, those of no convention applied (e226's
        # objective RHS is one: no warning)
        bits = [k for k in range(32) if p.note_bits >> k & 1]
        warned = [t for k, t in zip(bits, p.notes) if not mpsinp.NOTES_CONVENTION >> k & 1]
        assert len(got) == len(warned), name
        assert all(str(w.message).startswith(os.path.join(NETLIB, name) + ":") and str(w.message).endswith(t)
                   for w, t in zip(got, warned)), name
        assert p.sized and not p.freeform, name
        assert p.capacities[:2] == (p.nrows, p.ncols), name
    missing = sorted(set(netlib_files()) - set(files))
    if missing:
        pytest.skip("not in the Netlib folder %s: %s" % (NETLIB, " ".join(missing)))


# ---- to_linprog ------------------------------------------------------------

def test_linprog_afiro_optimum():
    from scipy.optimize import linprog
    r = linprog(**mpsinp.read(AFIRO).to_linprog())
    assert r.status == 0
    assert abs(r.fun - -464.75314286) < 1e-7


@pytest.mark.parametrize("infinity", [np.inf, INF])
def test_linprog_example_rows_and_bounds(infinity):
    k = mpsinp.read(EXAMPLE, infinity=infinity, model="routine").to_linprog()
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
    # LIM3 and MYEQN need X4 >= 8 + 2.5 X2 >= 5.5, and MI leaves X4 <= 0 in
    # the routine's model; the peers' leaves X4 free.
    from scipy.optimize import linprog
    assert linprog(**mpsinp.read(EXAMPLE, model="routine").to_linprog()).status == 2
    assert linprog(**mpsinp.read(EXAMPLE).to_linprog()).status == 0


@pytest.mark.parametrize("model", mpsinp.MODELS)
def test_linprog_free_and_ranged_rows(tmp_path, model):
    # A later N row is a free row (the routine's model) or no row at all
    # (the peers'), and is left out; a G row with range 2 and an E row make
    # one row of A_ub each way and one of A_eq.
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
    with warnings.catch_warnings():
        warnings.simplefilter("error", mpsinp.MpsWarning)  # a convention: noted, no warning
        p = mpsinp.read(str(path), model=model)
    assert p.nrows == (3 if model == "routine" else 2)
    assert p.notes == [mpsinp.note_texts(8, model)[0]]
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
                                                               "no_objective.mps", "missing.mps", "later.mps")] +
                         [os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", n)
                          for n in ("mip_max.mps", "mip_cover.mps")])
def test_summary_as_mpsread(path):
    same_summary(path)


@pytest.mark.parametrize("options", [("--model", "routine"), ("--lenient",), ("--model=routine", "--lenient")])
@pytest.mark.parametrize("path", [EXAMPLE, QP, os.path.join(TOOLDATA, "semi.mps"), os.path.join(TOOLDATA, "notes.mps"),
                                  os.path.join(TOOLDATA, "mip.mps"), os.path.join(TOOLDATA, "max_sense.mps"),
                                  os.path.join(TOOLDATA, "qp_backwards.mps"),
                                  os.path.join(TOOLDATA, "wrong", "bad_number.mps"),
                                  os.path.join(TOOLDATA, "wrong", "unknown_row.mps"),
                                  os.path.join(TOOLDATA, "later.mps")], ids=os.path.basename)
def test_summary_as_mpsread_models(path, options):
    # The models, strict and lenient: the same summary, standard error and
    # exit code.
    same_summary(path, *options)


@pytest.mark.parametrize("kind", ["free_name", "free_long", "gzip"])
def test_summary_as_mpsread_free_and_gzip(tmp_path, kind):
    # The free-format warning line, and a compressed file.
    path = str(tmp_path / ("f.mps.gz" if kind == "gzip" else "f.mps"))
    if kind == "gzip":
        with open(AFIRO, "rb") as f, gzip.open(path, "wb") as g:
            g.write(f.read())
    else:
        with open(path, "wb") as f:
            f.write(FREE_NAME if kind == "free_name" else FREE_LONG)
    out = same_summary(path)
    # Read as free format: no free-format warning.
    assert b"warning    " + mpsinp.FREEFORM_WARNING.encode() + b"\n" not in out
    assert out.split(b"\n")[1] == b"format     " + (b"fixed" if kind == "gzip" else b"free")


@pytest.mark.parametrize("how", ["pipe", "file"])
def test_module_reads_standard_input(how, tmp_path):
    # "-" from a pipe (copied, then sized and read) and from a redirected
    # file: the summary of the file, the file line saying "-".
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(mpsinp.__file__)), TMPDIR=str(tmp_path))
    with open(AFIRO, "rb") as f:
        if how == "pipe":
            py = subprocess.run([sys.executable, "-m", "mpsinp", "-"], capture_output=True, env=env, check=False,
                                input=f.read())
        else:
            py = subprocess.run([sys.executable, "-m", "mpsinp", "-"], capture_output=True, env=env, check=False,
                                stdin=f)
    c = subprocess.run([MPSREAD, AFIRO], capture_output=True, check=False)
    assert (py.returncode, py.stderr) == (0, b"")
    assert py.stdout == c.stdout.replace(b"file       " + os.fsencode(AFIRO), b"file       -")
    assert os.listdir(str(tmp_path)) == []


def same_summary(path, *options):
    """python3 -m mpsinp [options] path and mpsread [options] path print the
    same; the output."""
    if not MPSREAD:
        pytest.skip("MPSREAD (path of the mpsread program) not set")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(mpsinp.__file__)))
    py = subprocess.run([sys.executable, "-m", "mpsinp", *options, path], capture_output=True, env=env,
                        check=False)
    c = subprocess.run([MPSREAD, *options, path], capture_output=True, check=False)
    # the same standard error too: nothing, or FILE:LINE: message after a failure
    assert py.stderr == c.stderr
    assert (py.returncode, py.stdout) == (c.returncode, c.stdout)
    assert py.stdout.startswith(b"file ")
    return py.stdout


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


@pytest.mark.parametrize("name", netlib_files())
def test_netlib_linprog(name):
    from scipy.optimize import linprog
    r = linprog(**mpsinp.read(netlib_file(name)).to_linprog())
    if netlib_sets()[name] == "infeas":
        assert r.status == 2, r.message
    else:
        assert r.status == 0, r.message
        if name in OPTIMA:
            assert abs(r.fun - OPTIMA[name]) <= 1e-8 * abs(OPTIMA[name]), r.fun
