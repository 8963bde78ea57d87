"""Read MPS files (linear and quadratic programmes), in fixed columns or in
free format, into NumPy arrays through the mpsinp shared library, with
ctypes; no compiled extension.

    import mpsinp
    p = mpsinp.read("afiro.mps")          # a Problem of NumPy arrays
    s = p.to_scipy()                      # CSC matrix, bounds, costs, Q
    # s.A @ x, s.row_lower <= A x <= s.row_upper, s.col_lower <= x <= s.col_upper
    from scipy.optimize import linprog
    r = linprog(**p.to_linprog())        # r.fun == -464.75314286 for afiro
    from scipy.optimize import milp
    r = milp(**p.to_milp())              # integer columns kept; p.sense * r.fun
                                         # + p.objective_constant: the file's objective
    p.write("copy.mps.gz")               # back to a file (fixed columns when they hold it)
    mpsinp.write("lp.mps", c=c, A_ub=A, b_ub=b, bounds=(0, None))  # what linprog takes
    p.row_names[0], p.col_names[-1]      # names, decoded when asked for
    p.format                             # "fixed" or "free": the layout read
    mpsinp.read("long.mps", format="free")  # or "fixed"; default "auto"
    mpsinp.read("odd.mps", strict=False)    # a wrong file read, with warnings
    mpsinp.read("f.mps", model="routine")   # exactly mpsinp's arrays

The model: the one that other solvers' MPS readers (HiGHS, SCIP) make of
the file, made by the library (model="peers", the default): the marker
lines make no column; columns between INTORG and INTEND markers, and those
with a BV, LI or UI bound, are integer columns (integrality 1) with the
bound the record gives, and [0, 1] when no BOUNDS record names them or for
BV; SC and SI columns are semi-continuous and semi-integer (integrality 2
and 3, as scipy.optimize.milp takes them); MI, ranges on E rows, N rows
after the first as the peers take them. model="routine" gives exactly the
arrays of mpsinp, marker columns included (marker_columns counts them),
for a caller who compares with it. An OBJSENSE section gives sense (1
minimise, -1 maximise); the objective row's RHS entry gives objective_rhs
and objective_constant = -objective_rhs, as HiGHS, SCIP and Clp take it.

Strict by default: a file that is wrong (a value field that is no number,
an unknown row or bound type, an entry for a name that ROWS or COLUMNS did
not give, ...: the notes of NOTES_WRONG) raises MpsError, FILE:LINE:
reason, with path, line and reason as attributes. strict=False reads it
and gives each of those notes as an MpsWarning. Notes of data passed over
(NOTES_PASSED: a second set, a section not read, lines after ENDATA) give
an MpsWarning too; conventions applied (NOTES_CONVENTION: MI, ranges on E
rows, the objective constant) are in notes and give none. The texts of the
notes are NOTE_TEXTS (PEERS_NOTE_TEXTS in the peers' model), those of
mpsinp.h.

The layout: format="auto" (the default) reads free format when the NAME
record ends in FREE or one of the first records can't be fixed columns,
otherwise fixed columns; "fixed" and "free" choose. Free format: fields
apart by blanks or tabs, names of up to 255 characters.

From the command line, python3 -m mpsinp [--format fixed|free|auto]
[--model peers|routine] [--lenient] FILE prints the summary that mpsread
with the same options prints, with its exit codes.

The quadratic objective: the objective is c'x + 1/2 x'Qx with Q symmetric.
The arrays hold Q's lower triangle, diagonal included, each element once, as
QUADOBJ lists it; quadratic(symmetric=True) and to_scipy(symmetric=True)
give the whole of Q. A row of type F becomes an equality row with a column
f of its own (f = activity - rhs) and Q(f, f) = 1, so it adds
1/2 (activity - rhs)^2 to the objective.

The library: for the package that pip installs, the library in the
package's folder, installed with it; then the path in the environment
variable MPSINP_LIBRARY when it is set (an override: nothing else is tried);
else, for a module installed by CMake, the library installed with it (its
folder relative to this file is written in at installation), then one next
to this file, then the system's loader (ctypes.util.find_library,
libmpsinp.so.0). On Windows the DLL is that of Python's bitness:
mpsinp64.dll for 64-bit Python, mpsinp.dll for 32-bit.

read() calls the library's second reading routine mpsinpx, which reads as
mpsinp does and gives the names, column kinds, sense, objective RHS, notes
and the line of a failure beside the arrays. It takes the capacities that
are not given (and the room for the names) from its sizing task, which
reads the file first through the same record reader, in the same layout
(one pass more); a source that can be read only once (a FIFO, a pipe,
/dev/stdin) is then copied to a temporary file first, which is sized and
read. With all three given it makes the one call alone, on the file
itself (unless the file, read as free format, has names that take more
room than 8 characters a name: then it is sized for them and read again).
It raises MpsError when the sizing routine or the call returns status -1
(the file, its contents or a capacity) or -2 (working storage), or, when
strict, for a file that is wrong; it passes
a quadratic warning (status 0 with a message: a QUADOBJ entry was
skipped) to warnings.warn as an MpsWarning. When the
file is read as fixed columns (format="fixed") and the sizing pass finds
that it looks like free-format MPS, read() issues an MpsWarning too and
sets the Problem's freeform to True; what the call returned is not
changed. A file read as free format gets no such warning.

Arrays keep the routine's numbering: rowind holds row and column numbers
counted from 1. to_scipy() converts to the 0-based indices of SciPy.
"""

import ctypes
import ctypes.util
import os
import platform
import stat
import struct
import sys
import tempfile
import operator
import warnings
from collections import namedtuple
from collections.abc import Sequence

import numpy as np

__all__ = ["read", "write", "size", "Sizing", "summary", "Problem", "ScipyProblem", "Names", "MpsError", "MpsWarning",
           "FREEFORM_WARNING", "NOTE_TEXTS", "PEERS_NOTE_TEXTS", "note_texts", "NOTES_WRONG", "NOTES_CONVENTION",
           "NOTES_PASSED", "KIND_INTEGER", "KIND_MARKER", "KIND_BOUNDED", "KIND_BINARY", "KIND_SEMICONT",
           "KIND_SEMIINT", "FORMATS", "MODELS", "CONE_TYPES", "QuadraticRow", "Sos", "Cone", "Indicator",
           "library"]

TEXTLEN = 99

# The text of the free-format warning, as mpsread prints it.
FREEFORM_WARNING = "this file looks like free-format MPS; it was read as fixed columns (format free or auto reads it)"

# What the notes of the second reading routine say, bit k of notes being
# NOTE_TEXTS[k] (PEERS_NOTE_TEXTS[k] in the peers' model): the texts of
# mpsinp.h (MPSINP_NOTE_..._TEXT), which mpsread prints too.
NOTE_TEXTS = (
    "MI bound: the upper bound is set to 0",
    "RANGES entry on an E row",
    "negative RANGES value",
    "N row after the first: read as a free row",
    "RHS entry for the objective row: objective constant = -RHS",
    "records of a second RHS, RANGES or BOUNDS set passed over",
    "bound types not applied: LI, UI or SC values, or BV without a value",
    "header that opens nothing here (SOS, QMATRIX, ...) read as data records",
    "lines after ENDATA not read",
    "names did not fit in the name storage",
    "value field that is no number: read as 0",
    "field that runs into a gap column or past its field",
    "unknown row type: read as G",
    "entry or bound for a row or column not declared: dropped",
    "unknown bound type: not applied",
    "comment mark where a field starts: the rest of the line not read",
    "duplicate entry: the first one kept",
    "problem name cut: it runs on past the 80 bytes that fixed columns read",
    "QMATRIX entry and its mirror differ: both read as their mean",
)
PEERS_NOTE_TEXTS = (("MI bound: lower bound -inf, the upper bound left as it is",) + NOTE_TEXTS[1:3]
                    + ("N row after the first: left out",) + NOTE_TEXTS[4:])
NOTE_OBJRHS = 16
NOTE_NAMESROOM = 512

# The notes in three groups (MPSINP_NOTES_ of mpsinp.h): what is wrong in
# the file (a strict read fails on it), conventions applied (no warning),
# data passed over (a warning). NAMESROOM, about the caller's room, is in
# none of them and warns.
NOTES_WRONG = 1024 | 2048 | 4096 | 8192 | 16384 | 32768 | 65536 | 262144
NOTES_CONVENTION = 1 | 2 | 4 | 8 | 16
NOTES_PASSED = 32 | 64 | 128 | 256 | 131072

# Bits of a column's kind (colkind).
KIND_INTEGER = 1    # between INTORG and INTEND markers, or a BV, LI or UI bound
KIND_MARKER = 2     # the empty column that a marker line makes (the routine's model)
KIND_BOUNDED = 4    # a BOUNDS record of the set read names it
KIND_BINARY = 8     # a BV bound
KIND_SEMICONT = 16  # an SC bound: 0 or between the bounds (the peers' model)
KIND_SEMIINT = 32   # an SI bound: 0 or an integer between the bounds (the peers' model)

# The cone types of a CSECTION (MPSINP_CONE_ of mpsinp.h, from 1), as
# Cone.type gives them.
CONE_TYPES = ("QUAD", "RQUAD", "PEXP", "PPOW", "DEXP", "DPOW", "ZERO")

# The later sections of the peers' model, one entry each (0-based row and
# column indices into the arrays, as matrix() numbers them).
QuadraticRow = namedtuple("QuadraticRow", "row Q")
QuadraticRow.__doc__ = ("A quadratic constraint (QCMATRIX or QSECTION naming a row): row i (0-based) of A "
                        "gains the term x'Qx; Q is the whole matrix, ncols x ncols, scipy.sparse CSC "
                        "(QSECTION's lower triangle mirrored in).")
Sos = namedtuple("Sos", "name type priority columns weights")
Sos.__doc__ = ("An SOS set: its name, type (1 or 2), priority (0 when none is given), and its members: "
               "columns (0-based) and their weights (0 when none is given), in the file's order.")
Cone = namedtuple("Cone", "name type parameter columns")
Cone.__doc__ = ("A cone (CSECTION): its name, type (one of CONE_TYPES), parameter (0 when none is given) "
                "and member columns (0-based), in the file's order.")
Indicator = namedtuple("Indicator", "row column value")
Indicator.__doc__ = ("An indicator constraint: row (0-based) holds when the binary column (0-based) takes "
                     "value (0 or 1).")

# The models, as read() takes them, at the routine's numbers
# (MPSINP_MODEL_ROUTINE 0, MPSINP_MODEL_PEERS 1).
MODELS = ("routine", "peers")

_READ, _SIZE = 0, 1  # the routine's tasks

# The layouts of a file, as read() takes them, and the routine's numbers
# for them (MPSINP_FIXED, MPSINP_FREE, MPSINP_AUTO).
FORMATS = ("fixed", "free", "auto")
_FIXED, _FREE = 0, 1

# The routine's message when names longer than 8 characters find too
# little name storage.
_NOSTORE = "Names longer than 8 characters need the name storage"


def _format_code(format):
    if format not in FORMATS:
        raise ValueError('format is "fixed", "free" or "auto", not %r' % (format,))
    return FORMATS.index(format)


def _format_read(code):
    return "free" if code == _FREE else "fixed"


def _model_code(model):
    if model not in MODELS:
        raise ValueError('model is "peers" or "routine", not %r' % (model,))
    return MODELS.index(model)


def _note_text(k, model="peers"):
    texts = PEERS_NOTE_TEXTS if model == "peers" else NOTE_TEXTS
    return texts[k] if k < len(texts) else "note bit %d" % k


def note_texts(notes, model="peers"):
    """The texts of the note bits in notes, in bit order, as the model
    ("routine" or "peers") reads them."""
    return [_note_text(k, model) for k in range(32) if notes >> k & 1]


class MpsError(Exception):
    """The file could not be read: str() is FILE:LINE: reason (FILE: reason
    when no line is known). path is the file's path as given to read();
    line the line at which the read failed (0 when it failed before reading
    a record: a file that can't be opened, storage); reason what failed.

    Either the routine refused the file: status is -1 (file, contents or
    capacity) or -2 (working storage), message its text without trailing
    blanks, reason the library's reason beside it (the message when it
    gives none), and str() ends in "(mpsinp status S: message)"; or the
    read was strict and the file is wrong: status is 0 and message "",
    reason is the text of the note met first in the file (note, its bit),
    line the line of its first occurrence. problem holds the arrays as the
    routine left them (for a wrong file: the reading that strict=False
    gives)."""

    def __init__(self, status, message, problem=None, line=0, path=None, reason=None, note=0):
        self.status = status
        self.message = message
        self.problem = problem
        self.line = line
        self.path = path
        self.reason = _bare(reason, line) if reason else message
        self.note = note
        where = "" if path is None else os.fsdecode(path) + (":%d" % line if line else "")
        text = (where + ": " if where else "") + self.reason
        if status != 0:
            text += " (mpsinp status %d%s)" % (status, "" if self.reason == message else ": " + message)
        super().__init__(text)


class MpsWarning(UserWarning):
    """A quadratic record was skipped (the problem was still read), the
    file read as fixed columns looks like free-format MPS (FREEFORM_WARNING;
    format="auto" or "free" reads it), or one of the notes
    (NOTE_TEXTS): something the file held that the arrays do not show."""


class _Text(ctypes.Structure):
    # A text argument: address of the characters and a length (never read).
    _fields_ = [("addr", ctypes.POINTER(ctypes.c_char)), ("len", ctypes.c_int32)]


class _Extra(ctypes.Structure):
    # mpsinp_extra of mpsinp.h, member for member.
    _fields_ = [("size", ctypes.c_int32), ("task", ctypes.c_int32),
                ("names", ctypes.c_void_p), ("namecap", ctypes.c_int64),
                ("rownames", ctypes.c_void_p), ("colnames", ctypes.c_void_p),
                ("setnames", ctypes.c_int64 * 6), ("namelen", ctypes.c_int64),
                ("colkind", ctypes.c_void_p),
                ("objrhs", ctypes.c_double), ("sense", ctypes.c_int32), ("notes", ctypes.c_int32),
                ("line", ctypes.c_int64), ("warnline", ctypes.c_int64),
                ("maxrows", ctypes.c_int32), ("maxcols", ctypes.c_int32), ("maxnz", ctypes.c_int32),
                ("freeform", ctypes.c_int32), ("namebytes", ctypes.c_int64),
                ("format", ctypes.c_int32), ("formatread", ctypes.c_int32),
                ("path", ctypes.c_char_p),
                ("model", ctypes.c_int32), ("reserved33", ctypes.c_int32),
                ("noteline", ctypes.c_int64 * 32), ("notecount", ctypes.c_int64 * 32),
                ("reason", ctypes.c_char * 200),
                # The peers' model's later sections.
                ("maxqcrows", ctypes.c_int32), ("maxqcnz", ctypes.c_int32),
                ("nqcrows", ctypes.c_int32), ("nqcnz", ctypes.c_int32),
                ("qcrow", ctypes.c_void_p), ("qcstart", ctypes.c_void_p), ("qcrowind", ctypes.c_void_p),
                ("qccolind", ctypes.c_void_p), ("qcvalue", ctypes.c_void_p),
                ("maxsos", ctypes.c_int32), ("maxsosnz", ctypes.c_int32),
                ("nsos", ctypes.c_int32), ("nsosnz", ctypes.c_int32),
                ("sostype", ctypes.c_void_p), ("sospriority", ctypes.c_void_p), ("sosstart", ctypes.c_void_p),
                ("sosmember", ctypes.c_void_p), ("sosweight", ctypes.c_void_p), ("sosnames", ctypes.c_void_p),
                ("maxcones", ctypes.c_int32), ("maxconenz", ctypes.c_int32),
                ("ncones", ctypes.c_int32), ("nconenz", ctypes.c_int32),
                ("conetype", ctypes.c_void_p), ("coneparam", ctypes.c_void_p), ("conestart", ctypes.c_void_p),
                ("conemember", ctypes.c_void_p), ("conenames", ctypes.c_void_p),
                ("maxind", ctypes.c_int32), ("nind", ctypes.c_int32),
                ("indrow", ctypes.c_void_p), ("indcol", ctypes.c_void_p), ("indvalue", ctypes.c_void_p)]

# The capacities of the later sections, in the order of _Extra and of
# Sizing.later.
_LATER = ("maxqcrows", "maxqcnz", "maxsos", "maxsosnz", "maxcones", "maxconenz", "maxind")


_i32p = ctypes.POINTER(ctypes.c_int32)
_f64p = ctypes.POINTER(ctypes.c_double)
_lib = None

# The installed library's folder relative to this file's; the installed copy
# of the module has it written in (python/bake.cmake).
_INSTALLED_LIBDIR = None
# The file name of the library in the pip package's folder, beside this file;
# the package's copy of the module has it written in (python/bake.cmake).
_PACKAGE_LIBRARY = None


def _library_names(platform=None, pointer_bytes=None):
    """The library's file names to look for, and its name for
    ctypes.util.find_library. On Windows only the DLL of the process's
    bitness, as a process can't load the other: mpsinp64.dll for 64-bit
    Python, mpsinp.dll for 32-bit."""
    platform = sys.platform if platform is None else platform
    pointer_bytes = struct.calcsize("P") if pointer_bytes is None else pointer_bytes
    if platform == "win32":
        if pointer_bytes == 8:
            return ("mpsinp64.dll",), "mpsinp64"
        return ("mpsinp.dll", "libmpsinp.dll"), "mpsinp"
    return ("libmpsinp.so.0", "libmpsinp.so", "mpsinp.dll", "libmpsinp.dll", "libmpsinp.dylib"), "mpsinp"


def _candidates():
    here = os.path.dirname(os.path.abspath(__file__))
    if _PACKAGE_LIBRARY is not None:
        yield os.path.join(here, _PACKAGE_LIBRARY)
    env = os.environ.get("MPSINP_LIBRARY")
    if env:
        yield env
        return
    folders = [here]
    if _INSTALLED_LIBDIR is not None:
        folders.insert(0, os.path.normpath(os.path.join(here, _INSTALLED_LIBDIR)))
    names, stem = _library_names()
    for folder in folders:
        for name in names:
            path = os.path.join(folder, name)
            if os.path.exists(path):
                yield path
    found = ctypes.util.find_library(stem)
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
        try:
            x = lib.mpsinpx
        except AttributeError:
            errors.append("%s: no mpsinpx (a library older than this module)" % path)
            continue
        f = lib.mpsinp
        f.restype = None
        f.argtypes = [ctypes.POINTER(_Text)] + [_i32p] * 5 + [_i32p] + [_f64p] * 4 + [_i32p] * 2 + [_f64p] + \
            [_i32p] * 3 + [_f64p] + [_i32p] + [ctypes.POINTER(_Text)]
        x.restype = None
        x.argtypes = f.argtypes + [ctypes.POINTER(_Extra)]
        g = lib.mpssize
        g.restype = None
        g.argtypes = [ctypes.POINTER(_Text)] + [_i32p] * 5 + [ctypes.POINTER(_Text)]
        if hasattr(lib, "mpswrite"):
            w = lib.mpswrite
            w.restype = None
            w.argtypes = [ctypes.POINTER(_Text)] + [_i32p] * 5 + [_f64p] * 4 + [_i32p] * 2 + [_f64p] * 2 + \
                [_i32p] * 2 + [ctypes.POINTER(_Text), ctypes.POINTER(_Extra)]
        _lib = lib
        return lib
    raise OSError("libmpsinp not found (set MPSINP_LIBRARY to its path):\n  " + "\n  ".join(errors))


# ---- capacities from the sizing routine ------------------------------------

Sizing = namedtuple("Sizing",
                    "status message maxrows maxcols maxnz freeform namebytes line format model reason later",
                    defaults=(0, 0, "fixed", "peers", "", (0,) * 7))
Sizing.__doc__ = ("What the sizing task of mpsinpx returned: status 0 with the capacities with which the "
                  "call has room (rows and columns exactly), freeform (the file looks like free-format MPS) "
                  "and namebytes (the room the names take); otherwise status -1 or -2, its message, the "
                  "line at which it failed (0 for none), and capacities of 0. format is the layout that the pass "
                  "read, \"fixed\" or \"free\"; freeform is True too when the file was read as free "
                  "format. model is the model sized for; reason the library's reason for a refusal. later: the "
                  "capacities of the peers' model's later sections (maxqcrows, maxqcnz, maxsos, maxsosnz, "
                  "maxcones, maxconenz, maxind of mpsinp.h).")


def _text(raw=b""):
    buf = ctypes.create_string_buffer(raw.ljust(TEXTLEN, b" "), TEXTLEN)
    return buf, _Text(ctypes.cast(buf, ctypes.POINTER(ctypes.c_char)), TEXTLEN)


def _path(path):
    # A path of any length goes to the routine whole, in the extra's path.
    raw = os.fsencode(path)
    if b"\0" in raw:
        raise ValueError("path holds a NUL byte: %r" % (path,))
    return raw


def _extra(task, format, raw, model):
    # The extra of one call on the file raw (a path as bytes), whole but for
    # the blanks at its ends, which the routines drop from fname too.
    x = _Extra()
    x.size = ctypes.sizeof(_Extra)
    x.task = task
    x.format = format
    x.path = raw.strip(b" ")
    x.model = model
    return x


def _fname(raw):
    # The text argument: the path when it fits in its 99 characters (for a
    # library that does not read the extra's path), else blanks.
    return _text(raw if len(raw) <= TEXTLEN else b"")


def _reason(x):
    return x.reason.decode("latin-1")


def _bare(reason, line):
    # The library's reason without the " (line N)" it ends in, for
    # FILE:LINE: reason.
    tail = " (line %d)" % line
    return reason[:-len(tail)] if line and reason.endswith(tail) and len(reason) > len(tail) else reason


def size(path, format="auto", model="peers"):
    """One sizing pass of mpsinpx (task MPSINP_SIZE) over the file at path:
    a Sizing. It reads the file as the call will, in the layout format
    ("fixed", "free" or "auto", as read() takes it; gzip-compressed files
    too, and an OBJSENSE section, which mpssize refuses; with "fixed" it
    gives what mpssize gives), for the model read() will make ("peers" or
    "routine"), and never raises for the file's sake: a failure is in
    status, message, line and reason."""
    code = _format_code(format)
    mcode = _model_code(model)
    raw = _path(path)
    fbuf, ftext = _fname(raw)
    mbuf, mtext = _text()
    # The arrays and counters are not touched by this task: one dummy each.
    n = [ctypes.c_int32(0) for _ in range(5)]
    ia, da = (ctypes.c_int32 * 1)(), (ctypes.c_double * 1)()
    inf = ctypes.c_double(0.0)
    caps = [ctypes.c_int32(0) for _ in range(3)]
    status = ctypes.c_int32(-1)
    x = _extra(_SIZE, code, raw, mcode)
    ref = ctypes.byref
    ip, dp = ctypes.cast(ia, _i32p), ctypes.cast(da, _f64p)
    library().mpsinpx(ref(ftext), *(ref(v) for v in n), ip, dp, dp, dp, dp, ip, ip, ref(inf),
                      *(ref(v) for v in caps), dp, ref(status), ref(mtext), ref(x))
    message = mbuf.raw[:TEXTLEN].rstrip(b" ").decode("latin-1")
    layout = _format_read(x.formatread)
    if status.value != 0:
        return Sizing(status.value, message, 0, 0, 0, False, 0, x.line, layout, model, _reason(x))
    return Sizing(0, message, x.maxrows, x.maxcols, x.maxnz, x.freeform != 0, x.namebytes, 0, layout, model, "",
                  tuple(int(getattr(x, k)) for k in _LATER))


# ---- the names -------------------------------------------------------------

# Fresh arrays in small pages, faulted in by one call.
#
# NumPy asks the system for huge pages (madvise MADV_HUGEPAGE) for every
# array of 4 MiB or more. A huge page comes from the system's free memory
# in one piece of 2 MiB, which the kernel initialises on its first fault;
# on a machine whose free memory has not been touched for a while (a
# virtual machine's above all) that took 0.27 s for the 130 MB of arrays
# of a 10 M-entry read, at one call or another of a process, the first
# one most often. Small pages come from memory freed a moment ago, at the
# same cost in every call. So the large arrays of a read, and of
# to_scipy(), are advised small pages (MADV_NOHUGEPAGE) and faulted in
# before they are written by one MADV_POPULATE_WRITE (Linux 5.14 on;
# refused elsewhere, which changes nothing) rather than page by page.
_MADV_NOHUGEPAGE = 15
_MADV_POPULATE_WRITE = 23
_POPULATE_FROM = 1 << 22  # bytes: arrays smaller than this are left alone
_madvise_fn = []  # [libc's madvise, or None], looked up at the first use


def _madvise():
    if not _madvise_fn:
        f = None
        if sys.platform.startswith("linux"):
            try:
                f = ctypes.CDLL(None, use_errno=True).madvise
                f.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int]
                f.restype = ctypes.c_int
            except (OSError, AttributeError):
                f = None
        _madvise_fn.append(f)
    return _madvise_fn[0]


def _populate(*arrays):
    # Each array of _POPULATE_FROM bytes or more (None passed over): its
    # whole 64 KiB units in small pages, faulted in.
    madvise = None
    for a in arrays:
        if a is None or a.nbytes < _POPULATE_FROM:
            continue
        madvise = madvise or _madvise()
        if madvise is None:
            return
        unit = 1 << 16
        lo = (a.ctypes.data + unit - 1) & ~(unit - 1)
        hi = (a.ctypes.data + a.nbytes) & ~(unit - 1)
        if hi > lo:
            madvise(lo, hi - lo, _MADV_NOHUGEPAGE)
            madvise(lo, hi - lo, _MADV_POPULATE_WRITE)


def _fresh(n, dtype):
    # np.empty(n, dtype) as _populate leaves it.
    a = np.empty(n, dtype=dtype)
    _populate(a)
    return a


def _copy(a):
    # a copy of a, in a _fresh array.
    c = _fresh(len(a), a.dtype)
    c[:] = a
    return c


def _starts(counts):
    # The column starts of a CSC matrix from the counts per column: int32,
    # as scipy keeps them for a matrix of fewer than 2^31 entries (the
    # routine's counts are int32 and their sum fits), so that scipy takes
    # them as they are rather than after a pass of its own; a sum in int32
    # is also ten times as fast as one into int64.
    indptr = _fresh(len(counts) + 1, np.int32)
    indptr[0] = 0
    np.cumsum(counts, out=indptr[1:])
    return indptr


class Names(Sequence):
    """Names held in one buffer of bytes (a NumPy uint8 array) with the
    start and end offset of each (int64 arrays): a read sequence of str,
    each name decoded (Latin-1, byte for byte) when it is asked for, so that
    no Python object is made per name until then. names[k], len(names),
    iteration, slices (another Names over the same buffer), index(name),
    `name in names`, equality with any sequence of str, tolist(); raw(k)
    gives the bytes of name k."""

    __slots__ = ("_buf", "_starts", "_ends")

    def __init__(self, buf, starts, ends):
        self._buf, self._starts, self._ends = buf, starts, ends

    def __len__(self):
        return len(self._starts)

    @property
    def buffer(self):
        """The bytes of the names (NumPy uint8), shared with the other
        Names of the same read."""
        return self._buf

    @property
    def starts(self):
        """The offset in buffer of each name (NumPy int64)."""
        return self._starts

    @property
    def ends(self):
        """The offset in buffer after each name (NumPy int64)."""
        return self._ends

    def raw(self, k):
        """The bytes of name k."""
        n = len(self._starts)
        k = operator.index(k)
        if k < 0:
            k += n
        if not 0 <= k < n:
            raise IndexError("name index out of range")
        return self._buf[int(self._starts[k]):int(self._ends[k])].tobytes()

    def __getitem__(self, k):
        if isinstance(k, slice):
            return Names(self._buf, self._starts[k], self._ends[k])
        return self.raw(k).decode("latin-1")

    def tolist(self):
        """Every name, a list of str."""
        return list(self)

    def __iter__(self):
        data = self._buf.tobytes()
        for a, b in zip(self._starts.tolist(), self._ends.tolist()):
            yield data[a:b].decode("latin-1")

    def index(self, name, start=0, stop=None):
        for k, v in zip(range(len(self))[start:stop], self[start:stop]):
            if v == name:
                return k
        raise ValueError("%r is not among the names" % (name,))

    def __contains__(self, name):
        return any(v == name for v in self)

    def __eq__(self, other):
        if not isinstance(other, Sequence) or isinstance(other, (str, bytes)):
            return NotImplemented
        return len(self) == len(other) and all(a == b for a, b in zip(self, other))

    __hash__ = None

    def __repr__(self):
        n = len(self)
        head = ", ".join(repr(v) for v in self[:5])
        return "Names([%s%s], %d names)" % (head, ", ..." if n > 5 else "", n)


# ---- the call --------------------------------------------------------------

class Problem:
    """What one call returned. After status 0 the arrays have the lengths
    that the counts give: rowind/values nnz + nqnz (matrix entries, then the
    quadratic lower triangle), rhs nrows, lower/upper ncols + nrows (column
    bounds, then row bounds relative to rhs), colcount ncols, qcolcount
    ncols + 1 (counts, then the position after the last quadratic entry),
    cost ncols.

    After status 0 the arrays hold the model read (model: "peers", the
    model other solvers' readers make, made by the library, or "routine",
    exactly mpsinp's arrays; see the module's text).

    Also: status, message, infinity, capacities (maxrows, maxcols, maxnz as
    passed), sized (the capacities not given came from the sizing routine;
    when it refused the file, status and message are its own and the arrays
    are empty), format ("fixed" or "free": the layout the file was read in,
    after a failure too) and freeform (read as fixed columns, the file
    looks like free-format MPS to the sizing pass; never True when all
    capacities were given, nor for a file read as free).

    What the second reading routine gives beside the arrays (after status
    0; the defaults below otherwise):
      name, objective_name: the problem's name (the NAME record's) and the
          objective row's; rhs_name, ranges_name, bounds_name: the names of
          the sets read ("" for a section with no record, or a blank name);
      row_names, col_names: Names (sequences of str, decoded on access
          from one buffer; an F column has its row's name); None when read
          with names=False, or when the name storage (namecap) was too
          small;
      colkind: int8 per column, the KIND_ bits; integrality: int8 per
          column, 0 continuous, 1 integer, 2 semi-continuous, 3
          semi-integer, as scipy.optimize.milp takes it;
      marker_columns: the marker columns in the arrays (the routine's
          model; the peers' has none);
      sense: 1 minimise, -1 maximise (OBJSENSE MAX);
      objective_rhs: the objective row's RHS as the file gives it (0 when
          none); objective_constant: -objective_rhs, the constant that the
          objective c'x + 1/2 x'Qx leaves out, as HiGHS, SCIP and Clp take
          it (GLPK takes +RHS);
      notes: list of str (NOTE_TEXTS, PEERS_NOTE_TEXTS), what the file
          held that the arrays do not show, in bit order; note_bits: the
          same as the routine's bits; note_lines, note_counts: for each of
          notes, the line of its first occurrence (0 when none is known)
          and how many times it occurred;
      line: after a failure, the line of the record at which the read
          failed (0 for none); reason: after a failure, the library's text
          of what failed ("" when it gives none); warnline: the line of
          the first quadratic entry skipped with a warning (0 for none).

    The peers' model's later sections (empty lists on the routine's model,
    which reads none of them; rows and columns 0-based, as matrix() numbers
    them):
      quadratic_constraints: QuadraticRow(row, Q) for each QCMATRIX or
          QSECTION section naming a row: row i of A gains x'Qx, Q the whole
          matrix (scipy.sparse CSC, ncols x ncols);
      sos: Sos(name, type, priority, columns, weights) per SOS set;
      cones: Cone(name, type, parameter, columns) per CSECTION;
      indicators: Indicator(row, column, value) per INDICATORS record."""

    def __init__(self, **kw):
        self.__dict__.update(kw)

    def __repr__(self):
        return "<mpsinp.Problem %d rows, %d columns, %d entries, %d quadratic, status %d>" % (
            self.nrows, self.ncols, self.nnz, self.nqnz, self.status)

    def _solvable(self, solver, quadratic_objective=False):
        if self.status != 0:
            raise ValueError("the file was not read (status %d): %s" % (self.status, self.message))
        held = [(len(self.quadratic_constraints), "quadratic constraints (QCMATRIX, QSECTION)"),
                (len(self.sos), "SOS sets"), (len(self.cones), "cones (CSECTION)"),
                (len(self.indicators), "indicator constraints (INDICATORS)")]
        cant = ["%d %s" % (n, what) for n, what in held if n]
        if cant:
            raise ValueError("%s can't express %s; to_scipy() gives them" % (solver, ", ".join(cant)))
        if self.nqnz > 0 and not quadratic_objective:
            raise ValueError("quadratic objective (%d entries from QUADOBJ or rows of type F): %s solves "
                             "linear programmes only; to_scipy() gives A, c and Q" % (self.nqnz, solver))

    def matrix(self):
        """The constraint matrix as a scipy.sparse CSC matrix, nrows x ncols."""
        import scipy.sparse as sp
        rows = _fresh(self.nnz, self.rowind.dtype)
        np.subtract(self.rowind[:self.nnz], 1, out=rows)
        return sp.csc_matrix((_copy(self.values[:self.nnz]), rows, _starts(self.colcount)),
                             shape=(self.nrows, self.ncols))

    def quadratic(self, symmetric=False):
        """The quadratic objective matrix Q, ncols x ncols, CSC, for the
        objective c'x + 1/2 x'Qx with Q symmetric. As stored it is the lower
        triangle (diagonal included, each element once, as QUADOBJ lists
        it); with symmetric=True the upper triangle is mirrored in, giving Q
        itself. An F column f has Q(f, f) = 1: its row adds
        1/2 (activity - rhs)^2."""
        import scipy.sparse as sp
        n = self.ncols
        q = sp.csc_matrix((self.values[self.nnz:].copy(), self.rowind[self.nnz:] - 1,
                           _starts(self.qcolcount[:n])), shape=(n, n))
        if symmetric:
            q = (q + sp.triu(q.T, k=1)).tocsc()
        return q

    def to_scipy(self, symmetric=False):
        """ScipyProblem: A (CSC), c, column bounds, row bounds as absolute
        values (rhs added; an infinite bound stays +-infinity), rhs and Q
        (lower triangle, or symmetric). c is the file's costs whatever the
        sense (to_milp() and to_linprog() negate them for a maximising
        file). quadratic_constraints, sos, cones and indicators are the
        Problem's (see there)."""
        r = self.ncols
        inf = self.infinity
        lo_rel, up_rel = self.lower[r:], self.upper[r:]
        # rhs + the relative bound, an infinite bound kept infinite (as
        # np.where(lo_rel == -inf, -inf, rhs + lo_rel) gives it).
        row_lower, row_upper = _fresh(len(lo_rel), np.float64), _fresh(len(up_rel), np.float64)
        np.add(self.rhs, lo_rel, out=row_lower)
        row_lower[lo_rel == -inf] = -inf
        np.add(self.rhs, up_rel, out=row_upper)
        row_upper[up_rel == inf] = inf
        return ScipyProblem(A=self.matrix(), c=_copy(self.cost), col_lower=_copy(self.lower[:r]),
                            col_upper=_copy(self.upper[:r]), row_lower=row_lower, row_upper=row_upper,
                            rhs=_copy(self.rhs), Q=self.quadratic(symmetric), infinity=inf,
                            quadratic_constraints=list(self.quadratic_constraints), sos=list(self.sos),
                            cones=list(self.cones), indicators=list(self.indicators))


    def write(self, path, format="auto"):
        """Writes the problem to the MPS file at path through the library's
        mpswrite, so that read(path) gives it back: format "auto" (fixed
        columns when every name fits its field and every number a
        12-character field, otherwise free format, its NAME record ending in
        FREE), "fixed" or "free" (MpsError when fixed columns can't hold a
        name or a number, saying which); gzip when path ends in ".gz". The
        names are written as the Problem holds them, R1.., C1.. when it has
        none; integer columns between markers (or with LI/UI/BV records),
        semi-continuous and semi-integer ones (colkind) with SC/SI records,
        the sense as OBJSENSE, objective_constant as the objective row's RHS
        (-constant). The file is replaced only once it is complete."""
        if self.status != 0:
            raise ValueError("the file was not read (status %d): %s" % (self.status, self.message))
        code = _format_code(format)
        raw = _path(path)
        lib = library()
        if not hasattr(lib, "mpswrite"):
            raise OSError("the library has no mpswrite (a library older than this module)")
        n, r = int(self.ncols), int(self.nrows)
        nnz, nqnz = int(self.nnz), int(self.nqnz)
        keep = []  # the arrays passed, alive through the call

        def arr(a, dtype, length):
            a = np.ascontiguousarray(a, dtype=dtype)
            if a.size < length:
                raise ValueError("an array of the problem is shorter than its counts say")
            if a.size == 0:
                a = np.zeros(1, dtype=dtype)
            keep.append(a)
            return a.ctypes.data_as(_i32p if dtype == np.int32 else _f64p)

        # The model the arrays are: the writer puts the integer columns of
        # the peers' model between markers.
        x = _extra(_READ, code, raw, 1 if getattr(self, "model", None) == "peers" else 0)
        rn, cn = getattr(self, "row_names", None), getattr(self, "col_names", None)
        if rn is not None and cn is not None:
            def raw_names(names):
                return [names.raw(k) if isinstance(names, Names) else str(names[k]).encode("latin-1")
                        for k in range(len(names))]
            pieces = raw_names(rn)[:r] + raw_names(cn)[:n]
            sets = [(getattr(self, a, "") or "").encode("latin-1")
                    for a in ("name", "objective_name", "rhs_name", "ranges_name", "bounds_name")]
            if len(pieces) != r + n:
                raise ValueError("row_names and col_names must name every row and column")
            lengths = np.array([len(b) for b in pieces + sets], dtype=np.int64)
            starts = np.concatenate([[0], np.cumsum(lengths)])
            buf = np.frombuffer(b"".join(pieces + sets) + b"\0", dtype=np.uint8).copy()
            rows = np.ascontiguousarray(starts[:r + 1])
            cols = np.ascontiguousarray(starts[r:r + n + 1])
            keep.extend([buf, rows, cols])
            x.names, x.namecap, x.namelen = buf.ctypes.data, int(starts[-1]), int(starts[-1])
            x.rownames, x.colnames = rows.ctypes.data, cols.ctypes.data
            for k in range(6):
                x.setnames[k] = int(starts[r + n + k])
        kind = getattr(self, "colkind", None)
        if kind is not None:
            kind = np.ascontiguousarray(kind, dtype=np.int8)
            if kind.size < n:
                raise ValueError("colkind is shorter than ncols")
            keep.append(kind)
            x.colkind = kind.ctypes.data
        x.objrhs = float(getattr(self, "objective_rhs", 0.0))
        x.sense = -1 if getattr(self, "sense", 1) < 0 else 1
        # The sections the writer does not write: a problem with any is refused.
        x.nqcrows = len(getattr(self, "quadratic_constraints", ()))
        x.nsos = len(getattr(self, "sos", ()))
        x.ncones = len(getattr(self, "cones", ()))
        x.nind = len(getattr(self, "indicators", ()))
        fbuf, ftext = _fname(raw)
        mbuf, mtext = _text()
        ref = ctypes.byref
        counts = [ctypes.c_int32(v) for v in (r, n, nnz, nqnz)]
        inf = ctypes.c_double(self.infinity)
        fmt, status = ctypes.c_int32(code), ctypes.c_int32(-1)
        qcount = np.asarray(self.qcolcount) if nqnz > 0 else np.zeros(n + 1, dtype=np.int32)
        lib.mpswrite(ref(ftext), *(ref(v) for v in counts), arr(self.rowind, np.int32, nnz + nqnz),
                     arr(self.values, np.float64, nnz + nqnz), arr(self.rhs, np.float64, r),
                     arr(self.lower, np.float64, n + r), arr(self.upper, np.float64, n + r),
                     arr(self.colcount, np.int32, n), arr(qcount, np.int32, n), ref(inf),
                     arr(self.cost, np.float64, n), ref(fmt), ref(status), ref(mtext), ref(x))
        message = mbuf.raw[:TEXTLEN].rstrip(b" ").decode("latin-1")
        if status.value != 0:
            raise MpsError(status.value, message)

    @classmethod
    def from_scipy(cls, c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=None, integrality=None,
                   constraints=None, Q=None, row_names=None, col_names=None, name="PROBLEM", objective_name=None,
                   sense=1, objective_constant=0.0):
        """A Problem built from what scipy.optimize.linprog and milp take:
        c, A_ub x <= b_ub (L rows), A_eq x = b_eq (E rows), constraints (a
        LinearConstraint, a (A, lb, ub) tuple, or a list of them: lb <= A x
        <= ub, an E row where lb == ub, L where lb is -inf, G where ub is
        inf, free where both are, else an L row at ub ranged down to lb),
        bounds (None: [0, inf); one (lb, ub) pair for every column; a pair
        per column, None for an infinite side; or a scipy.optimize.Bounds),
        integrality (milp's: 0 continuous, 1 integer, 2 semi-continuous, 3
        semi-integer), Q (the quadratic objective 1/2 x'Qx, symmetric or its
        lower triangle: the lower triangle is kept). The rows are A_ub's,
        A_eq's, then the constraints'. Names as given (R1.., C1.. written
        for none), sense 1 minimise or -1 maximise (c is the file's costs),
        the objective's constant term; name the problem's name (PROBLEM
        unless given). write() then writes it, and
        read(path).to_milp() gives back c, integrality, bounds and
        constraints (a row with two finite sides comes back with the side lb
        as ub + (lb - ub), the one rounding MPS ranges make)."""
        import scipy.sparse as sp
        c = np.ascontiguousarray(c, dtype=np.float64).ravel()
        n = c.size
        blocks, rhs, lo, up = [], [], [], []
        inf = np.inf

        def matrix(A):
            A = sp.csr_matrix(A, dtype=np.float64)
            if A.shape[1] != n:
                raise ValueError("a constraint matrix has %d columns, c has %d" % (A.shape[1], n))
            return A

        if A_ub is not None:
            A = matrix(A_ub)
            b = np.broadcast_to(np.asarray(b_ub, dtype=np.float64).ravel(), (A.shape[0],))
            blocks.append(A)
            rhs.append(b)
            lo.append(np.full(A.shape[0], -inf))
            up.append(np.zeros(A.shape[0]))
        if A_eq is not None:
            A = matrix(A_eq)
            b = np.broadcast_to(np.asarray(b_eq, dtype=np.float64).ravel(), (A.shape[0],))
            blocks.append(A)
            rhs.append(b)
            lo.append(np.zeros(A.shape[0]))
            up.append(np.zeros(A.shape[0]))
        if constraints is not None:
            items = constraints if isinstance(constraints, (list,)) else [constraints]
            for item in items:
                if isinstance(item, tuple):
                    A, lb, ub = item
                else:
                    A, lb, ub = item.A, item.lb, item.ub
                A = matrix(A)
                m = A.shape[0]
                lb = np.broadcast_to(np.asarray(lb, dtype=np.float64).ravel(), (m,))
                ub = np.broadcast_to(np.asarray(ub, dtype=np.float64).ravel(), (m,))
                li, ui = lb == -inf, ub == inf
                eq = (lb == ub) & ~li & ~ui
                b = np.where(eq | li, ub, np.where(ui, lb, ub))
                b = np.where(li & ui, 0.0, b)
                low = np.where(eq | ui, 0.0, np.where(li, -inf, lb - ub))
                high = np.where(ui & ~eq, inf, 0.0)
                low = np.where(li & ui, -inf, low)
                blocks.append(A)
                rhs.append(b)
                lo.append(low)
                up.append(high)
        if blocks:
            A = sp.vstack(blocks, format="csc")
        else:
            A = sp.csc_matrix((0, n))
        A.eliminate_zeros()
        A.sort_indices()
        r = A.shape[0]
        # Column bounds.
        if bounds is None:
            cl, cu = np.zeros(n), np.full(n, inf)
        elif hasattr(bounds, "lb") and hasattr(bounds, "ub"):
            cl = np.broadcast_to(np.asarray(bounds.lb, dtype=np.float64), (n,)).copy()
            cu = np.broadcast_to(np.asarray(bounds.ub, dtype=np.float64), (n,)).copy()
        else:
            pairs = list(bounds)
            if len(pairs) == 2 and not isinstance(pairs[0], (tuple, list)) and \
                    not isinstance(pairs[1], (tuple, list)):
                pairs = [tuple(pairs)] * n
            if len(pairs) != n:
                raise ValueError("bounds has %d pairs, c has %d columns" % (len(pairs), n))
            cl = np.array([-inf if p[0] is None else float(p[0]) for p in pairs])
            cu = np.array([inf if p[1] is None else float(p[1]) for p in pairs])
        integ = np.zeros(n, dtype=np.int8) if integrality is None else \
            np.broadcast_to(np.asarray(integrality, dtype=np.int8).ravel(), (n,)).copy()
        kind = np.where(integ == 1, KIND_INTEGER, 0) | np.where(integ == 2, KIND_SEMICONT, 0) | \
            np.where(integ == 3, KIND_SEMIINT, 0)
        # A bound record for a continuous column whose bounds are not
        # [0, inf), which no record gives. An integer column is left
        # without the bit: the writer puts it between markers, with the
        # records its bounds need (none for [0, 1]).
        default = (cl == 0) & ~np.signbit(cl) & (cu == inf)
        kind = (kind | np.where(default | (integ == 1), 0, KIND_BOUNDED)).astype(np.int8)
        # The quadratic part: the lower triangle, column by column.
        if Q is not None:
            Ql = sp.tril(sp.csc_matrix(Q, dtype=np.float64)).tocsc()
            Ql.sort_indices()
            if Ql.shape != (n, n):
                raise ValueError("Q must be %d x %d" % (n, n))
            qcount = np.diff(Ql.indptr).astype(np.int32)
            qrow, qval = (Ql.indices + 1).astype(np.int32), Ql.data.astype(np.float64)
        else:
            qcount, qrow, qval = np.zeros(n, dtype=np.int32), np.empty(0, np.int32), np.empty(0)
        nnz, nqnz = int(A.nnz), int(qval.size)
        p = cls(status=0, message="", infinity=inf, capacities=(r, n, nnz + nqnz), sized=False,
                freeform=False, format="fixed", nrows=r, ncols=n, nnz=nnz,
                nqcols=int(np.count_nonzero(qcount)), nqnz=nqnz, line=0, warnline=0)
        p.rowind = np.concatenate([(A.indices + 1).astype(np.int32), qrow])
        p.values = np.concatenate([A.data.astype(np.float64), qval])
        p.rhs = np.concatenate(rhs) if rhs else np.empty(0)
        p.lower = np.concatenate([cl] + lo)
        p.upper = np.concatenate([cu] + up)
        p.colcount = np.diff(A.indptr).astype(np.int32)
        p.qcolcount = np.concatenate([qcount, np.array([nnz + nqnz + 1], dtype=np.int32)])
        p.cost = c.copy()
        p.colkind = kind
        p.integrality = integ
        p.marker_columns = 0
        p.sense = -1 if sense < 0 else 1
        p.objective_constant = float(objective_constant)
        p.objective_rhs = 0.0 - p.objective_constant
        p.note_bits, p.notes = 0, []
        p.name = name or ""
        p.objective_name = objective_name or ("OBJ" if row_names is not None else "")
        p.rhs_name = "RHS" if row_names is not None else ""
        p.ranges_name = "RNG" if row_names is not None else ""
        p.bounds_name = "BND" if row_names is not None else ""
        if (row_names is None) != (col_names is None):
            raise ValueError("row_names and col_names go together")
        p.row_names = None if row_names is None else [str(v) for v in row_names]
        p.col_names = None if col_names is None else [str(v) for v in col_names]
        if p.row_names is not None and (len(p.row_names) != r or len(p.col_names) != n):
            raise ValueError("row_names must name %d rows and col_names %d columns" % (r, n))
        return p

    def to_linprog(self):
        """The keyword arguments of scipy.optimize.linprog for this linear
        programme, so that linprog(**p.to_linprog()) solves it: c, A_ub,
        b_ub, A_eq, b_eq (CSR matrices and arrays, None when there is no such
        row) and bounds (one (lower, upper) pair per column, None for an
        infinite bound).

        Row i requires lower(ncols+i) <= activity - rhs(i) <= upper(ncols+i).
        A row whose two bounds are equal (an E row, a range of 0) goes to
        A_eq; a finite upper bound gives a row A_i x <= b of A_ub, a finite
        lower bound a row -A_i x <= -b (a ranged row gives both); a free row
        (both bounds infinite) is left out. A bound is infinite when it
        equals -infinity or +infinity as passed to read().

        linprog minimises: for a maximising file (sense -1) c is the file's
        costs negated, so that the file's optimum is sense * r.fun. Neither
        holds the objective constant: the file's objective value is
        sense * r.fun + objective_constant. Integer columns are solved as
        continuous ones (the relaxation): when there are any, an MpsWarning
        says so (to_milp() keeps them). A semi-continuous or semi-integer
        column, 0 or between its bounds, is relaxed to the bounds with 0
        put in.

        A quadratic problem (QUADOBJ entries or rows of type F) raises
        ValueError: linprog has no quadratic term; so does a problem with
        quadratic constraints, SOS sets, cones or indicator constraints,
        naming them."""
        import scipy.sparse as sp
        self._solvable("linprog")
        nint = int(np.count_nonzero(self.integrality))
        if nint:
            warnings.warn(MpsWarning("to_linprog(): integrality dropped: %d integer columns solved as "
                                     "continuous ones (to_milp() keeps them)" % nint), stacklevel=2)
        s = self.to_scipy()
        inf = self.infinity
        A = s.A.tocsr()
        lo, up = s.row_lower, s.row_upper
        eq = (lo == up) & (lo != -inf) & (up != inf)
        ub = (up != inf) & ~eq
        lb = (lo != -inf) & ~eq
        a_ub, b_ub = None, None
        if ub.any() or lb.any():
            a_ub = sp.vstack([A[ub], -A[lb]], format="csr")
            b_ub = np.concatenate([up[ub], -lo[lb]])
        a_eq, b_eq = (A[eq], lo[eq].copy()) if eq.any() else (None, None)
        semi = self.integrality >= 2
        col_lower = np.where(semi & (s.col_lower != -inf), np.minimum(s.col_lower, 0.0), s.col_lower)
        col_upper = np.where(semi & (s.col_upper != inf), np.maximum(s.col_upper, 0.0), s.col_upper)
        bounds = [(None if l == -inf else float(l), None if u == inf else float(u))
                  for l, u in zip(col_lower.tolist(), col_upper.tolist())]
        c = -s.c if self.sense < 0 else s.c
        return dict(c=c, A_ub=a_ub, b_ub=b_ub, A_eq=a_eq, b_eq=b_eq, bounds=bounds)

    def to_milp(self):
        """The keyword arguments of scipy.optimize.milp for this problem, so
        that milp(**p.to_milp()) solves it with its integer columns: c,
        integrality (int8: 1 integer, 2 semi-continuous, 3 semi-integer
        column, as milp takes them: a semi-continuous column is 0 or
        between its bounds), bounds (a
        scipy.optimize.Bounds of the column bounds) and constraints (one
        scipy.optimize.LinearConstraint of every row, lower <= A x <= upper
        with the absolute row bounds; absent when there is no row). A bound
        equal to -infinity or +infinity as passed to read() becomes -inf or
        inf.

        milp minimises: for a maximising file (sense -1) c is the file's
        costs negated, so that the file's optimum is sense * r.fun. milp has
        no constant term: the file's objective value, with the objective
        row's RHS taken as HiGHS, SCIP and Clp take it, is
        sense * r.fun + objective_constant (objective_constant is
        -objective_rhs).

        A quadratic problem (QUADOBJ entries or rows of type F) raises
        ValueError: milp has no quadratic term; so does a problem with
        quadratic constraints, SOS sets, cones or indicator constraints,
        naming them."""
        from scipy.optimize import Bounds, LinearConstraint
        self._solvable("milp")
        s = self.to_scipy()
        inf = self.infinity

        def absolute(lo, up):
            return (np.where(lo == -inf, -np.inf, lo), np.where(up == inf, np.inf, up))

        c = -s.c if self.sense < 0 else s.c
        out = dict(c=c, integrality=self.integrality.copy(), bounds=Bounds(*absolute(s.col_lower, s.col_upper)))
        if self.nrows > 0:
            out["constraints"] = LinearConstraint(s.A, *absolute(s.row_lower, s.row_upper))
        return out


ScipyProblem = namedtuple("ScipyProblem", "A c col_lower col_upper row_lower row_upper rhs Q infinity "
                          "quadratic_constraints sos cones indicators", defaults=((), (), (), ()))


def write(path, c, A_ub=None, b_ub=None, A_eq=None, b_eq=None, bounds=None, integrality=None,
          constraints=None, Q=None, format="auto", **names):
    """Writes the problem that scipy.optimize.linprog or milp takes (c,
    A_ub, b_ub, A_eq, b_eq, bounds, integrality, constraints; Q for a
    quadratic objective) to the MPS file at path, so that
    read(path).to_milp() gives it back: Problem.from_scipy(...).write(path,
    format). The keywords row_names, col_names, name, objective_name, sense
    and objective_constant go to from_scipy. Returns the Problem written."""
    p = Problem.from_scipy(c, A_ub=A_ub, b_ub=b_ub, A_eq=A_eq, b_eq=b_eq, bounds=bounds,
                           integrality=integrality, constraints=constraints, Q=Q, **names)
    p.write(path, format=format)
    return p


def _copy_if_once(raw):
    """For a source that can be read only once (a FIFO or pipe, a character
    device such as a terminal, a socket, as fstat tells them), the path of a
    temporary copy of all it gives, made once, for the sizing routine and
    the call to read in its place; None for anything else (a regular file
    is read where it is; a path that can't be opened is left to the
    routines). Like the routines, a FIFO without a writer gives an empty
    copy rather than waiting. The copy takes disk as the input grows."""
    if not hasattr(os, "O_NONBLOCK"):
        return None
    try:
        fd = os.open(raw, os.O_RDONLY | os.O_NONBLOCK | getattr(os, "O_NOCTTY", 0))
    except OSError:
        return None
    try:
        mode = os.fstat(fd).st_mode
        if not (stat.S_ISFIFO(mode) or stat.S_ISCHR(mode) or stat.S_ISSOCK(mode)):
            return None
        os.set_blocking(fd, True)
        out, name = tempfile.mkstemp(prefix="mpsinp-")
        try:
            while True:
                data = memoryview(os.read(fd, 1 << 16))
                if not data:
                    break
                while data:
                    data = data[os.write(out, data):]
            os.close(out)
        except BaseException:
            os.close(out)
            os.unlink(name)
            raise
        return name
    finally:
        os.close(fd)


def read(path, infinity=np.inf, maxrows=None, maxcols=None, maxnz=None, check=True, names=True,
         namecap=None, format="auto", model="peers", strict=True):
    """Reads the MPS file at path. Capacities not given come from the sizing
    task (size(path): a pass over the file before the call), so that no
    capacity message can occur; a source that can be read only once (a
    FIFO, a pipe, /dev/stdin) is then copied to a temporary file first,
    which is sized and read. With all three given the file is read once,
    where it is. infinity is the value written for an infinite bound.

    format is the layout of the file, for the sizing task and the call
    alike: "fixed" (fixed columns, as mpsinp reads them), "free" (fields
    apart by blanks or tabs, names of up to 255 characters) or "auto" (the
    default: free when the NAME record ends in FREE or one of the first
    records can't be fixed columns, otherwise fixed). The Problem's format
    says which was read, "fixed" or "free".

    names=True (the default) reads the names into one buffer: its room is
    the sizing pass's, or with all three capacities given namecap bytes
    (default: the most that fixed-format names take, 8 bytes a row and a
    column); names=False leaves them out (the name attributes are None).
    A file read as free format whose names are longer than 8 characters
    needs that buffer to be read at all, so with format "free" or "auto" it
    is given whatever names says; when the default room is too little for
    such a file with all three capacities given, the file (a regular one)
    is sized for its names and read again with the room it needs.

    model="peers" (the default) makes the model that other solvers' MPS
    readers make of the file, in the library; model="routine" gives
    mpsinp's arrays exactly (marker columns included, LI/UI values not
    applied, ...), for a caller who compares with mpsinp.

    Status -1 or -2, from the sizing task or the call, raises MpsError
    (with the path, the line at which the read failed and the library's
    reason). strict=True (the default) raises MpsError too for a file that
    is wrong (a note of NOTES_WRONG), with the line of the fault met first;
    strict=False reads it and warns. A quadratic warning (status 0 with a
    message), each note of NOTES_WRONG (strict=False), of NOTES_PASSED and
    NAMESROOM, as FILE:LINE: text, and, when the sizing pass ran, a file
    read as fixed columns (format="fixed") that looks like free-format MPS
    give an MpsWarning; the latter also sets the Problem's freeform to True
    (sized says whether the sizing pass ran; a file read as free format
    gets no such warning). Conventions applied (NOTES_CONVENTION) are in
    notes alone. With check=False nothing is raised and no warning is
    issued: the Problem comes back as the routine left it."""
    code = _format_code(format)
    mcode = _model_code(model)
    raw = _path(path)
    sized = maxrows is None or maxcols is None or maxnz is None
    copy = _copy_if_once(raw) if sized else None
    try:
        return _read(raw if copy is None else os.fsencode(copy), infinity, maxrows, maxcols, maxnz, check,
                     names, namecap, code, mcode, strict, path)
    finally:
        if copy is not None:
            os.unlink(copy)


def _later(p, x, a, namebuf):
    # The peers' model's later sections from the extra x and their arrays a
    # (those the capacities held: the counts are the file's).
    import scipy.sparse as sp
    n = p.ncols

    def name(at, k):
        if namebuf is None:
            return None
        return namebuf[int(at[2 * k]):int(at[2 * k + 1])].tobytes().decode("latin-1")

    p.nqcnz = int(x.nqcnz)
    if x.nqcrows <= x.maxqcrows and x.nqcnz <= x.maxqcnz:
        start = a["qcstart"]
        p.quadratic_constraints = [
            QuadraticRow(int(a["qcrow"][k]) - 1, sp.csc_matrix(
                (a["qcvalue"][start[k]:start[k + 1]].copy(),
                 (a["qcrowind"][start[k]:start[k + 1]] - 1, a["qccolind"][start[k]:start[k + 1]] - 1)),
                shape=(n, n)))
            for k in range(x.nqcrows)]
    if x.nsos <= x.maxsos and x.nsosnz <= x.maxsosnz:
        start = a["sosstart"]
        p.sos = [Sos(name(a["sosnames"], k), int(a["sostype"][k]), int(a["sospriority"][k]),
                     a["sosmember"][start[k]:start[k + 1]] - 1, a["sosweight"][start[k]:start[k + 1]].copy())
                 for k in range(x.nsos)]
    if x.ncones <= x.maxcones and x.nconenz <= x.maxconenz:
        start = a["conestart"]
        p.cones = [Cone(name(a["conenames"], k), CONE_TYPES[int(a["conetype"][k]) - 1],
                        float(a["coneparam"][k]), a["conemember"][start[k]:start[k + 1]] - 1)
                   for k in range(x.ncones)]
    if x.nind <= x.maxind:
        p.indicators = [Indicator(int(a["indrow"][k]) - 1, int(a["indcol"][k]) - 1, int(a["indvalue"][k]))
                        for k in range(x.nind)]


def _unread(p, line=0):
    # What the second reading routine gives, for a Problem without it.
    p.name = p.objective_name = p.rhs_name = p.ranges_name = p.bounds_name = None
    p.row_names = p.col_names = None
    p.colkind = np.empty(0, dtype=np.int8)
    p.integrality = np.empty(0, dtype=np.int8)
    p.marker_columns = 0
    p.sense, p.objective_rhs, p.objective_constant = 1, 0.0, 0.0
    p.note_bits, p.notes, p.note_lines, p.note_counts = 0, [], [], []
    p.line, p.warnline = line, 0
    p.quadratic_constraints, p.sos, p.cones, p.indicators = [], [], [], []
    p.nqcnz = 0


def _read(raw, infinity, maxrows, maxcols, maxnz, check, names, namecap, code, mcode, strict, shown):
    # read() on the file raw (a path as bytes) that can be read twice.
    for v in (maxrows, maxcols, maxnz):
        if v is not None and not -2**31 <= int(v) < 2**31:
            raise ValueError("capacity outside 32 bits: %r" % (v,))
    sized = maxrows is None or maxcols is None or maxnz is None
    freeform = False
    later = None  # the later sections not wanted until their room is known
    if sized:
        z = size(raw, FORMATS[code], MODELS[mcode])
        if z.status != 0:
            # The sizing task refused the file: its status, message and
            # line, as from a failed call, with nothing read.
            p = Problem(status=z.status, message=z.message, infinity=float(infinity), capacities=(0, 0, 0),
                        sized=True, freeform=False, format=z.format, model=z.model, reason=z.reason, nrows=0,
                        ncols=0, nnz=0, nqcols=0, nqnz=0)
            p.rowind = np.empty(0, dtype=np.int32)
            p.values, p.rhs, p.lower, p.upper, p.cost = (np.empty(0) for _ in range(5))
            p.colcount = np.empty(0, dtype=np.int32)
            p.qcolcount = np.empty(0, dtype=np.int32)
            _unread(p, z.line)
            if check:
                raise MpsError(p.status, p.message, p, p.line, shown, p.reason)
            return p
        maxrows = z.maxrows if maxrows is None else maxrows
        maxcols = z.maxcols if maxcols is None else maxcols
        maxnz = z.maxnz if maxnz is None else maxnz
        freeform = z.freeform
        later = z.later
        if namecap is None:
            namecap = z.namebytes
    mr, mc, mz = (max(0, int(v)) for v in (maxrows, maxcols, maxnz))
    guessed = namecap is None
    if guessed:
        # Fixed-format names: at most 8 bytes a row and a column (an F
        # column's is its row's), the objective row's and the sets'; the
        # problem's at most a line's 80 bytes kept.
        namecap = 8 * (mr + mc + 4) + 80
    namecap = max(0, int(namecap))
    # Free-format names longer than 8 characters are compared in the name
    # storage, which the routine then needs whether the names are wanted or
    # not.
    store = names or code != _FIXED
    call = _call(raw, infinity, maxrows, maxcols, maxnz, mr, mc, mz, store, namecap, code, mcode, later)
    x = call[2]
    if not sized and call[0] == 0 and (x.nqcrows or x.nsos or x.ncones or x.nind) and os.path.isfile(raw):
        # The capacities were given, and the file holds later sections of
        # the peers' model: the room they take, and the call again.
        z = size(raw, FORMATS[code], MODELS[mcode])
        if z.status == 0:
            later = z.later
            call = _call(raw, infinity, maxrows, maxcols, maxnz, mr, mc, mz, store, namecap, code, mcode, later)
    short = (call[0] == -1 and call[1] == _NOSTORE) or (call[0] == 0 and call[2].notes & NOTE_NAMESROOM)
    if guessed and not sized and code != _FIXED and short and os.path.isfile(raw):
        # The capacities were given but the room for the names guessed, and
        # this file's take more: the room they take, and the call again.
        z = size(raw, FORMATS[code], MODELS[mcode])
        if z.status == 0 and z.namebytes > namecap:
            namecap = z.namebytes
            call = _call(raw, infinity, maxrows, maxcols, maxnz, mr, mc, mz, store, namecap, code, mcode, later)
    return _problem(call, infinity, maxrows, maxcols, maxnz, mr, mc, mz, sized, freeform, check, names,
                    MODELS[mcode], strict, shown)


def _later_arrays(x, later):
    # The arrays of the later sections at the capacities later (one spare
    # element each), given to the extra x; by name.
    qr, qz, ns, nsz, nk, nkz, ni = (max(0, int(v)) for v in later)
    a = dict(qcrow=np.empty(qr + 1, np.int32), qcstart=np.empty(qr + 2, np.int32),
             qcrowind=np.empty(qz + 1, np.int32), qccolind=np.empty(qz + 1, np.int32),
             qcvalue=np.empty(qz + 1, np.float64),
             sostype=np.empty(ns + 1, np.int8), sospriority=np.empty(ns + 1, np.int32),
             sosstart=np.empty(ns + 2, np.int32), sosmember=np.empty(nsz + 1, np.int32),
             sosweight=np.empty(nsz + 1, np.float64), sosnames=np.empty(2 * ns + 2, np.int64),
             conetype=np.empty(nk + 1, np.int8), coneparam=np.empty(nk + 1, np.float64),
             conestart=np.empty(nk + 2, np.int32), conemember=np.empty(nkz + 1, np.int32),
             conenames=np.empty(2 * nk + 2, np.int64),
             indrow=np.empty(ni + 1, np.int32), indcol=np.empty(ni + 1, np.int32),
             indvalue=np.empty(ni + 1, np.int8))
    for k, v in zip(_LATER, (qr, qz, ns, nsz, nk, nkz, ni)):
        setattr(x, k, v)
    for k, v in a.items():
        setattr(x, k, v.ctypes.data)
    return a


def _call(raw, infinity, maxrows, maxcols, maxnz, mr, mc, mz, store, namecap, code, mcode, later):
    # One call of mpsinpx into fresh arrays: the status, the message, the
    # extra, the counts and the arrays.
    # One spare element each keeps the addresses valid for a capacity of 0.
    # The routine writes what it returns; the rest is never looked at, so
    # the arrays need not be cleared.
    rowind = np.empty(mz + 1, dtype=np.int32)
    values = np.empty(mz + 1, dtype=np.float64)
    rhs = np.empty(mr + 1, dtype=np.float64)
    lower = np.empty(mc + mr + 1, dtype=np.float64)
    upper = np.empty(mc + mr + 1, dtype=np.float64)
    colcount = np.empty(mc + 1, dtype=np.int32)
    qcolcount = np.empty(mc + 1, dtype=np.int32)
    cost = np.empty(mc + 1, dtype=np.float64)
    colkind = np.empty(mc + 1, dtype=np.int8)
    x = _extra(_READ, code, raw, mcode)
    x.colkind = colkind.ctypes.data
    more = _later_arrays(x, later) if later is not None else None
    namebuf = rownames = colnames = None
    if store:
        namebuf = np.empty(namecap + 1, dtype=np.uint8)
        rownames = np.empty(mr + 1, dtype=np.int64)
        colnames = np.empty(mc + 1, dtype=np.int64)
        x.names, x.namecap = namebuf.ctypes.data, namecap
        x.rownames, x.colnames = rownames.ctypes.data, colnames.ctypes.data
    nrows, ncols, nnz, nqcols, nqnz, status = (ctypes.c_int32(0) for _ in range(6))
    fbuf, ftext = _fname(raw)
    mbuf, mtext = _text()
    inf = ctypes.c_double(infinity)
    cmr, cmc, cmz = ctypes.c_int32(maxrows), ctypes.c_int32(maxcols), ctypes.c_int32(maxnz)

    def i32(a):
        return a.ctypes.data_as(_i32p)

    def f64(a):
        return a.ctypes.data_as(_f64p)

    ref = ctypes.byref
    _populate(rowind, values, rhs, lower, upper, colcount, qcolcount, cost, colkind, namebuf, rownames, colnames)
    library().mpsinpx(ref(ftext), ref(nrows), ref(ncols), ref(nnz), ref(nqcols), ref(nqnz), i32(rowind),
                      f64(values), f64(rhs), f64(lower), f64(upper), i32(colcount), i32(qcolcount), ref(inf),
                      ref(cmr), ref(cmc), ref(cmz), f64(cost), ref(status), ref(mtext), ref(x))

    message = mbuf.raw[:TEXTLEN].rstrip(b" ").decode("latin-1")
    counts = (nrows.value, ncols.value, nnz.value, nqcols.value, nqnz.value)
    return (status.value, message, x, counts, (rowind, values, rhs, lower, upper, colcount, qcolcount, cost,
                                               colkind, namebuf, rownames, colnames, more))


def _first_wrong(p):
    # The bit and the line of the wrong note met first in the file (the
    # lowest line known; the lowest bit among equals).
    return min(((k, line) for k, line in zip(_bits(p.note_bits), p.note_lines) if NOTES_WRONG >> k & 1),
               key=lambda kl: (kl[1] == 0, kl[1], kl[0]))


def _problem(call, infinity, maxrows, maxcols, maxnz, mr, mc, mz, sized, freeform, check, names, model,
             strict, shown):
    # The Problem of what one call returned.
    status, message, x, counts, arrays = call
    rowind, values, rhs, lower, upper, colcount, qcolcount, cost, colkind, namebuf, rownames, colnames, more = arrays
    layout = _format_read(x.formatread)
    # The free-format warning only for a file read as fixed columns.
    p = Problem(status=status, message=message, infinity=float(infinity),
                capacities=(maxrows, maxcols, maxnz), sized=sized, freeform=freeform and layout == "fixed",
                format=layout, model=model, reason=_reason(x), nrows=counts[0], ncols=counts[1],
                nnz=counts[2], nqcols=counts[3], nqnz=counts[4])
    _unread(p, x.line)
    p.sense, p.objective_rhs = int(x.sense), float(x.objrhs)
    p.objective_constant = 0.0 - p.objective_rhs
    p.note_bits = int(x.notes) & 0xFFFFFFFF
    bits = _bits(p.note_bits)
    p.notes = [_note_text(k, model) for k in bits]
    p.note_lines = [int(x.noteline[k]) for k in bits]
    p.note_counts = [int(x.notecount[k]) for k in bits]
    p.warnline = int(x.warnline)
    if p.status == 0:
        r, c = p.nrows, p.ncols
        p.rowind, p.values = rowind[:p.nnz + p.nqnz], values[:p.nnz + p.nqnz]
        p.rhs, p.lower, p.upper = rhs[:r], lower[:c + r], upper[:c + r]
        p.colcount, p.qcolcount, p.cost = colcount[:c], qcolcount[:c + 1], cost[:c]
        kind = colkind[:c]
        if names and not p.note_bits & NOTE_NAMESROOM:
            buf = namebuf[:int(x.namelen)]
            p.row_names = Names(buf, rownames[:r], rownames[1:r + 1])
            p.col_names = Names(buf, colnames[:c], colnames[1:c + 1])
            sets = [buf[int(x.setnames[k]):int(x.setnames[k + 1])].tobytes().decode("latin-1") for k in range(5)]
            p.name, p.objective_name, p.rhs_name, p.ranges_name, p.bounds_name = sets
        p.colkind = kind
        p.marker_columns = int(np.count_nonzero(kind & KIND_MARKER))
        p.integrality = np.select([(kind & KIND_SEMIINT) != 0, (kind & KIND_SEMICONT) != 0,
                                   (kind & KIND_INTEGER) != 0], [3, 2, 1], 0).astype(np.int8)
        if more is not None:
            _later(p, x, more, namebuf if names and not p.note_bits & NOTE_NAMESROOM else None)
    else:
        p.rowind, p.values, p.rhs = rowind[:mz], values[:mz], rhs[:mr]
        p.lower, p.upper = lower[:mc + mr], upper[:mc + mr]
        p.colcount, p.qcolcount, p.cost = colcount[:mc], qcolcount, cost[:mc]
    if check:
        if p.freeform:
            warnings.warn(MpsWarning(FREEFORM_WARNING), stacklevel=4)
        if p.status != 0:
            raise MpsError(p.status, p.message, p, p.line, shown, p.reason)
        if strict and p.note_bits & NOTES_WRONG:
            # The fault met first in the file.
            k, line = _first_wrong(p)
            raise MpsError(0, "", p, line, shown, _note_text(k, model), 1 << k)
        if p.message:
            warnings.warn(MpsWarning(p.message), stacklevel=4)
        where = os.fsdecode(shown)
        for k, text, line, count in zip(bits, p.notes, p.note_lines, p.note_counts):
            if not NOTES_CONVENTION >> k & 1:
                times = " (%d times)" % count if count > 1 else ""
                warnings.warn(MpsWarning("%s%s: %s%s" % (where, ":%d" % line if line else "", text, times)),
                              stacklevel=4)
    return p


# ---- the summary of mpsread ------------------------------------------------

def summary(path, p):
    """The summary that mpsread prints for the file at path, read into p (a
    Problem, read with check=False), as bytes: the layout read, size, entries, row and bound
    types (after status 0), capacities, status and message; after status 0
    also the problem's, the objective's and the sets' names, the sense,
    the integer and marker columns, the objective constant and the
    notes (a convention applied as a note, the others as warnings with
    their lines)."""
    lines = []

    def add(label, value):
        lines.append(b"%-10s %s\n" % (label.encode("ascii"), value))

    def num(v):
        return b"%d" % v

    add("file", os.fsencode(path))
    add("format", p.format.encode("ascii"))
    add("model", p.model.encode("ascii"))
    add("rows", num(p.nrows))
    add("columns", num(p.ncols))
    add("entries", num(p.nnz))
    add("quadratic", b"%d entries in %d column runs" % (p.nqnz, p.nqcols))
    if p.status == 0:
        inf, n = p.infinity, p.ncols
        # Row types as the row bounds (relative to rhs) show them.
        lo, up = p.lower[n:], p.upper[n:]
        e = (lo == 0) & (up == 0)
        l_ = ~e & (lo == -inf) & (up == 0)
        g = ~e & ~l_ & (lo == 0) & (up == inf)
        f = ~e & ~l_ & ~g & (lo == -inf) & (up == inf)
        r = ~(e | l_ | g | f)
        add("row types", b"E %d  L %d  G %d  ranged %d  free %d" % tuple(int(x.sum()) for x in (e, l_, g, r, f)))
        # Column bounds.
        lo, up = p.lower[:n], p.upper[:n]
        fixed = lo == up
        free = ~fixed & (lo == -inf) & (up == inf)
        rest = ~fixed & ~free
        noupper = rest & (up == inf)
        dflt = noupper & (lo == 0)
        lower = noupper & (lo != 0)
        upper = rest & ~noupper & (lo == -inf)
        boxed = rest & ~noupper & (lo != -inf)
        add("bounds", b"0..inf %d  lower %d  upper %d  boxed %d  fixed %d  free %d"
            % tuple(int(x.sum()) for x in (dflt, lower, upper, boxed, fixed, free)))
    add("capacity", b"rows %d  columns %d  entries %d" % tuple(p.capacities))
    add("status", num(p.status))
    message = p.message.encode("latin-1")
    if p.status == 0 and message:
        add("warning", message)
    elif p.status != 0:
        add("message", message)
    if p.status != 0 and p.reason:
        add("reason", p.reason.encode("latin-1"))
    if p.freeform:
        add("warning", FREEFORM_WARNING.encode("ascii"))
    if p.status == 0:
        def enc(name):
            return (name or "").encode("latin-1")

        if p.name:
            add("problem", enc(p.name))
        sense = b"(maximise)" if p.sense < 0 else b"(minimise)"
        add("objective", enc(p.objective_name) + b"  " + sense if p.objective_name else sense)
        sets = [b"%s=%s" % (k, enc(v)) for k, v in ((b"RHS", p.rhs_name), (b"RANGES", p.ranges_name),
                                                   (b"BOUNDS", p.bounds_name)) if v]
        if sets:
            add("sets", b", ".join(sets))
        count = [int(np.count_nonzero(p.integrality == k)) for k in range(4)]
        if count[1]:
            add("integer", b"%d columns" % count[1])
        if count[2] + count[3]:
            add("semi", b"%d semi-continuous, %d semi-integer columns" % (count[2], count[3]))
        if p.marker_columns:
            add("markers", b"%d columns (the routine's model keeps them)" % p.marker_columns)
        if p.note_bits & NOTE_OBJRHS:
            add("objective", b"constant -RHS = " + _shortest(p.objective_constant))
        if p.quadratic_constraints:
            add("qc", b"%d quadratic rows, %d entries" % (len(p.quadratic_constraints), p.nqcnz))
        if p.sos:
            add("sos", b"%d sets (S1 %d, S2 %d), %d members"
                % (len(p.sos), sum(s.type == 1 for s in p.sos), sum(s.type == 2 for s in p.sos),
                   sum(len(s.columns) for s in p.sos)))
        if p.cones:
            add("cones", b"%d cones, %d members" % (len(p.cones), sum(len(k.columns) for k in p.cones)))
        if p.indicators:
            add("indicators", b"%d" % len(p.indicators))
        for bit, text, line, count in zip(_bits(p.note_bits), p.notes, p.note_lines, p.note_counts):
            convention = NOTES_CONVENTION >> bit & 1
            text = text.encode("ascii")
            if not convention and line > 0:
                text += b" (line %d%s)" % (line, b", %d times" % count if count > 1 else b"")
            add("note" if convention else "warning", text)
    return b"".join(lines)


def _bits(bits):
    return [k for k in range(32) if bits >> k & 1]


def _shortest(v):
    """v as the shortest text that reads back to it, by the library's rule
    (src/output/shortest.h, which mpsread and the writer use): the
    shortest digits, in fixed form (a whole number with all its digits) or
    in exponent form (e+XX, two digits at least), whichever is shorter,
    fixed on a tie; a zero as 0."""
    if v == 0:
        return b"0"
    r = repr(float(v))  # the shortest digits that read back to v
    sign = "-" if r.startswith("-") else ""
    mant, _, exp = r.lstrip("-").partition("e")
    ip, _, fp = mant.partition(".")
    digits = ip + fp
    point = len(ip) + (int(exp) if exp else 0)  # v = 0.digits * 10^point
    stripped = digits.lstrip("0")
    point -= len(digits) - len(stripped)
    digits = stripped.rstrip("0")
    n = len(digits)
    if point <= 0:
        fixed = "0." + "0" * -point + digits
    elif point >= n:
        fixed = str(abs(int(v)))  # a whole number: all its digits, as the fixed form prints them
    else:
        fixed = digits[:point] + "." + digits[point:]
    e = point - 1
    sci = digits[0] + ("." + digits[1:] if n > 1 else "") + "e" + ("-" if e < 0 else "+") + "%02d" % abs(e)
    return (sign + (fixed if len(fixed) <= len(sci) else sci)).encode("ascii")


def _main(argv):
    """python3 -m mpsinp [--format fixed|free|auto] [--model peers|routine]
    [--lenient] FILE: mpsread's summary (- for standard input; the layout
    and the model as read() takes them, default auto and peers), with its
    exit codes: 0 read (a warning included), 1 status -1 or -2, or a wrong
    file without --lenient, 2 usage or a file that can't be opened. After
    status -1 or -2 standard error gets FILE:LINE: reason (the library's,
    or the message when it gives none), and for a wrong file FILE:LINE:
    and the note's text, as from mpsread."""
    prog = "python3 -m mpsinp"
    usage = "usage: %s [--format fixed|free|auto] [--model peers|routine] [--lenient] FILE\n" % prog

    def fail(text):
        sys.stderr.write("%s: %s\n%s" % (prog, text, usage))
        return 2

    # The options that take a value (after "=" or as the next argument):
    # the values they accept, as their message names them.
    choices = {"--format": (FORMATS, "fixed, free or auto"), "--model": (MODELS, "peers or routine")}
    chosen = {"--format": "auto", "--model": "peers"}
    path, lenient = None, False
    i = 0
    while i < len(argv):
        a = argv[i]
        name, eq, value = a.partition("=") if a.startswith("--") else (a, "", "")
        if a in ("-h", "--help"):
            print(usage + "\nReads the MPS file FILE (- for standard input) in the layout given by --format "
                  "(fixed columns, free format, or the automatic choice: the default), into the model "
                  "given by --model (the peers', the default, or the routine's), and prints the "
                  "summary that mpsread FILE prints. A file that is wrong fails unless --lenient is "
                  "given.")
            return 0
        if name in choices:
            values, named = choices[name]
            if not eq:
                if i + 1 >= len(argv):
                    return fail("%s needs %s" % (name, named))
                i += 1
                value = argv[i]
            if value not in values:
                return fail("%s needs %s" % (name, named))
            chosen[name] = value
        elif a == "--lenient":
            lenient = True
        elif a == "--":
            if path is not None or i + 2 != len(argv):
                return fail("exactly one FILE expected")
            path = argv[i + 1]
            i += 1
        elif len(a) > 1 and a.startswith("-"):
            return fail("unknown option %s" % a)
        else:
            if path is not None:
                return fail("exactly one FILE expected")
            path = a
        i += 1
    if path is None:
        return fail("exactly one FILE expected")
    format, model = chosen["--format"], chosen["--model"]
    try:
        # mpsread's default infinity
        p = read("/dev/stdin" if path == "-" else path, infinity=1.0e30, check=False, format=format,
                 model=model)
    except (ValueError, OSError) as e:
        sys.stderr.write("%s: %s\n" % (prog, e))
        return 2
    sys.stdout.flush()
    sys.stdout.buffer.write(summary(path, p))
    sys.stdout.buffer.flush()
    def where(line):
        # FILE:LINE, as compilers report, LINE left out when 0.
        return os.fsencode(path) + (b":%d" % line if line else b"")

    if p.status != 0:
        sys.stderr.flush()
        text = _bare(p.reason, p.line) if p.reason else p.message
        sys.stderr.buffer.write(where(p.line) + b": " + text.encode("latin-1") + b"\n")
        sys.stderr.buffer.flush()
    elif p.note_bits & NOTES_WRONG and not lenient:
        k, line = _first_wrong(p)
        sys.stderr.flush()
        sys.stderr.buffer.write(where(line) + b": " + _note_text(k, model).encode("ascii") + b"\n")
        sys.stderr.buffer.flush()
        return 1
    if p.status == 0:
        return 0
    return 2 if p.message.startswith("File not found:") else 1


if __name__ == "__main__":
    sys.exit(_main(sys.argv[1:]))
