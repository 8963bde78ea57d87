#!/usr/bin/env python3
"""Writes the seed inputs of the fuzzing corpus into tests/fuzz/corpus/.

Each seed is the five header bytes of target.cpp (maxrows, maxcols, maxnz,
infinity and padding, reservation to fail) followed by an MPS file: the
example files, the small fixtures of tests/data, a few small real problems,
and files made to reach each message of the routine and each kind of line.
Seeds are named seed-*. Beside them, unit-* are inputs that fuzzing found to
reach code or states that the seeds don't (a merge of earlier long runs,
each cut to 600 bytes), and crash-* are inputs that once broke a promise;
both are kept and never rewritten. Run again after adding a seed: only
seed-* files change.

    python3 tests/fuzz/mkseeds.py [netlib-dir]

The Netlib folder defaults to the environment variable MPSINP_NETLIB_DIR, or
../shared/data/netlib beside the sources.
"""
import gzip
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
out = os.path.join(here, "corpus")


def capcode(n):
    """Smallest header byte whose capacity is at least n (see capacity())."""
    if n < 0:
        return 0xFF
    if n < 0x80:
        return n
    if n <= 2112:
        return 0x80 + (n - 128 + 15) // 16
    return 0xFD if n <= 32767 else 0xFE


def header(rows, cols, nz, inf=0, fail=0, pad=0):
    return bytes([capcode(rows), capcode(cols), capcode(nz), inf | pad << 3, 0xF5 + fail if fail else 0])


def rec(code, n1="", n2="", v1="", n3="", v2=""):
    s = code.ljust(4)[:4] + n1.ljust(10)[:10] + n2.ljust(10)[:10]
    s += v1.rjust(12) + "   " + n3.ljust(10)[:10] + v2.rjust(12)
    return s.rstrip()


def mps(*lines, eol="\n"):
    return (eol.join(lines) + eol).encode("latin-1")


SMALL_HEAD = ["NAME          SMALL", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), rec(" G", "LIM2"),
              "COLUMNS", rec("", "X1", "COST", "1.0", "LIM1", "1.0"), rec("", "X1", "LIM2", "1.0"),
              rec("", "X2", "COST", "2.0", "LIM1", "1.0"), "RHS", rec("", "RHS", "LIM1", "4.0", "LIM2", "1.0")]
SMALL = SMALL_HEAD + ["BOUNDS", rec(" UP", "BND", "X1", "4.0"), "ENDATA"]
QP_HEAD = ["NAME          QP", "ROWS", rec(" N", "OBJ"), rec(" G", "R1"), rec(" F", "FR"), "COLUMNS",
           rec("", "A", "OBJ", "1.0", "R1", "1.0"), rec("", "B", "R1", "1.0", "FR", "2.0"),
           rec("", "C", "R1", "1.0"), "RHS", rec("", "RHS", "R1", "1.0"), "QUADOBJ"]


def seeds():
    s = {}
    # Files of the repository and small real problems.
    for d, names in ((os.path.join(root, "examples"), None), (os.path.join(root, "tests", "data"), None)):
        for n in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            p = os.path.join(d, n)
            if n.endswith(".mps") and os.path.getsize(p) < 50000:
                s["file-" + n] = header(300, 300, 1500) + open(p, "rb").read()
    netlib = (sys.argv[1] if len(sys.argv) > 1 else os.environ.get("MPSINP_NETLIB_DIR")
              or os.path.join(root, "..", "shared", "data", "netlib"))
    for n in ("afiro.mps", "galenet.mps", "woodinfe.mps", "forest6.mps", "adlittle.mps"):
        p = os.path.join(netlib, n)
        if os.path.isfile(p):
            s["netlib-" + n] = header(300, 300, 1500) + open(p, "rb").read()

    ok = header(8, 8, 24)
    s["small"] = ok + mps(*SMALL)
    s["small-crlf"] = ok + mps(*SMALL, eol="\r\n")
    s["small-noeol"] = ok + mps(*SMALL)[:-1]
    s["small-ctrlz"] = ok + mps(*SMALL) + b"\x1agarbage after the end\n"
    s["small-inf-huge"] = header(8, 8, 24, inf=2) + mps(*SMALL)
    s["small-inf-zero"] = header(8, 8, 24, inf=4) + mps(*SMALL)
    s["after-endata"] = ok + mps(*SMALL, "ROWS", " N  X", "\x00\x01\xff junk")
    s["comments"] = ok + mps("* comment", "   *indented", "NAME", "ROWS", "* c", rec(" N", "COST"),
                             "    * blank to the star", rec(" L", "R*1"), "COLUMNS",
                             rec("", "X1", "COST", "1.0", "R*1", "2.*"), "", "\t", "RHS", "ENDATA")
    s["numbers"] = ok + mps("NAME", "ROWS", " N  COST", " L  R1", " G  R2", " E  R3", "COLUMNS",
                            rec("", "X1", "COST", "1 000", "R1", "- 2.5"),
                            rec("", "X1", "R2", "1.5d+3", "R3", "1.5-3"),
                            rec("", "X2", "COST", "1.0E400", "R1", "1.0E-400"),
                            rec("", "X2", "R2", "1.5E", "R3", "1,5"),
                            rec("", "X3", "R1", "1.7976931E308", "R2", ".")
                            , "RHS", rec("", "RHS", "R1", "1e16", "R2", "-1e20"),
                            rec("", "RHS", "R3", "1.5q3"), "ENDATA")
    s["ranges-bounds"] = ok + mps("NAME", "ROWS", " N  COST", " L  R1", " G  R2", " E  R3", " L  R4", " N  FREE",
                                  "COLUMNS", rec("", "X1", "R1", "1"), rec("", "X2", "R2", "1"),
                                  rec("", "X3", "R3", "1"), rec("", "X4", "R4", "1"),
                                  rec("", "X5", "FREE", "1"), "RHS", rec("", "RHS", "R1", "4"),
                                  rec("", "OTHER", "R2", "9"), "RANGES", rec("", "RNG", "R1", "2.5", "R2", "-3"),
                                  rec("", "RNG", "R3", "1e-16", "R4", "0"), "BOUNDS",
                                  rec(" UP", "BND", "X1", "4"), rec(" LO", "BND", "X2", "-1"),
                                  rec(" FX", "BND", "X3", "3"), rec(" FR", "BND", "X4"),
                                  rec(" MI", "BND", "X5"), rec(" PL", "BND", "X1"), rec(" BV", "BND", "X2"),
                                  rec(" UP", "BND", "NOPE", "1"), rec(" XX", "BND", "X3", "1"),
                                  rec(" UP", "OTHER", "X1", "1"), "ENDATA")
    s["qp"] = ok + mps(*QP_HEAD, rec("", "A", "A", "2.0", "B", "1.0"), rec("", "B", "B", "4.0"),
                       rec("", "C", "C", "6.0"), "ENDATA")
    s["frow-only"] = ok + mps(*QP_HEAD[:-1], "ENDATA")

    # Long lines: NAME lines longer than the 80 bytes that fixed columns
    # read (FREE as their last word, a name past 255 characters), and lines
    # longer than the read buffer past the fields that fixed columns read,
    # among the records that decide the automatic layout.
    words = "".join(chr(ord("a") + k % 26) for k in range(300))
    free = ["ROWS", " N COST", " L LIM1", " G LIM2", "COLUMNS", " X1 COST 1 LIM1 1", " X1 LIM2 1",
            " X2 COST 2 LIM1 1", "RHS", " RHS LIM1 4 LIM2 1", "BOUNDS", " UP BND X1 4", "ENDATA"]
    s["long-name-free"] = ok + mps("NAME " + words[:120] + " FREE", *free)
    s["long-name-free-odd"] = ok + mps("NAME " + words[:121] + " FREE", *free)
    s["long-name-past-255"] = ok + mps("NAME " + words[:256] + " FREE", *free)
    s["long-name-fixed"] = ok + mps("NAME " + words[:100], *SMALL[1:])
    tail = "x" * 70000
    s["long-trailing-line"] = ok + mps(SMALL[0], SMALL[1], SMALL[2].ljust(80) + tail, *SMALL[3:])
    s["long-trailing-blanks"] = ok + mps(SMALL[0], SMALL[1], SMALL[2] + " " * 70000 + "x", *SMALL[3:])
    s["long-trailing-comment"] = ok + mps(*SMALL[:6], "*" + tail, *SMALL[6:])
    s["long-trailing-free"] = ok + mps("NAME", free[0], free[1] + tail, *free[2:])

    # Name tables of 32768 entries and more, which the reader warms ahead
    # of the records, in every section that looks names up.
    big = header(32768, 32768, 32768)
    s["large-small"] = big + mps(*SMALL)
    s["large-qp"] = big + open(os.path.join(root, "examples", "qp.mps"), "rb").read()
    s["large-example"] = big + open(os.path.join(root, "examples", "example.mps"), "rb").read()
    s["large-rows-at-limit"] = header(32767, 32768, 32768) + mps(*SMALL)
    s["large-cut-lines"] = big + mps("NAME", "ROWS", " N  OBJ", " L  R1", "COLUMNS",
                                      rec("", "X", "R1", "1.0", "R1"), "    X", "RHS", "BOUNDS", " UP",
                                      "QUADOBJ", "    X         X", "ENDATA")

    # One input per message.
    s["msg-name-missing"] = ok + mps("ROWS", " N  COST")
    s["msg-name-blank"] = ok + mps("", "NAME")
    s["msg-empty"] = ok
    s["msg-eof-after-name"] = ok + mps("NAME")
    s["msg-rows-missing"] = ok + mps("NAME", "COLUMNS")
    s["msg-too-many-rows"] = header(1, 8, 24) + mps(*SMALL)
    s["msg-no-objective"] = ok + mps("NAME", "ROWS", " L  R1", "COLUMNS", "RHS", "ENDATA")
    s["msg-too-many-columns"] = header(8, 1, 24) + mps(*SMALL)
    s["msg-too-many-nonzeros"] = header(8, 8, 2) + mps(*SMALL)
    s["msg-frow-columns"] = header(8, 3, 24) + mps(*QP_HEAD[:-1], "ENDATA")
    s["msg-frow-colnzs"] = header(8, 8, 5) + mps(*QP_HEAD[:-1], "ENDATA")
    s["msg-q-wrong-name"] = ok + mps(*QP_HEAD, rec("", "A", "ZZ", "1.0"), rec("", "ZZ", "A", "1.0"), "ENDATA")
    s["msg-q-wrong-order"] = ok + mps(*QP_HEAD, rec("", "B", "A", "1.0"), "ENDATA")
    s["msg-q-column-order"] = ok + mps(*QP_HEAD, rec("", "B", "B", "1.0"), rec("", "A", "A", "1.0"), "ENDATA")
    s["msg-q-duplicate"] = ok + mps(*QP_HEAD, rec("", "A", "B", "1.0"), rec("", "A", "B", "1.0"), "ENDATA")
    s["msg-q-too-many"] = header(8, 8, 7) + mps(*QP_HEAD, rec("", "A", "A", "1.0", "B", "2.0"),
                                                 rec("", "C", "C", "1.0"), "ENDATA")
    s["msg-q-eof"] = ok + mps(*QP_HEAD, rec("", "A", "A", "1.0"))
    s["msg-inconsistent-bounds"] = ok + mps(*SMALL_HEAD, "BOUNDS", rec(" LO", "BND", "X1", "5"),
                                            rec(" UP", "BND", "X1", "4"), rec(" UP", "BND", "X2", "-1"), "ENDATA")
    s["msg-eof-in-columns"] = ok + mps(*SMALL_HEAD[:8])
    s["msg-columns-then-bounds"] = ok + mps(*SMALL_HEAD[:9], "BOUNDS", rec(" UP", "BND", "X1", "4"), "ENDATA")
    s["msg-qmatrix"] = ok + mps(*QP_HEAD[:-1], "QMATRIX", rec("", "A", "A", "1.0"), "ENDATA")
    s["msg-negative-capacity"] = header(-1, 8, 24) + mps(*SMALL)
    s["msg-zero-capacities"] = header(0, 0, 0) + mps(*SMALL)
    for k in (1, 5, 10):
        s["msg-memory-%d" % k] = header(8, 8, 24, fail=k) + mps(*SMALL)
    s["msg-memory-buffer"] = ok[:4] + bytes([0xF2]) + mps(*SMALL)
    # gzip: files compressed by the target (byte 4 from 0xE0, the low bits
    # a reservation to fail), and compressed bytes as they stand.
    s["gzip-small"] = ok[:4] + bytes([0xE0]) + mps(*SMALL)
    s["gzip-qp"] = ok[:4] + bytes([0xE0]) + mps(*QP_HEAD[:-1], "ENDATA")
    for k in (12, 13, 14):
        s["gzip-memory-%d" % k] = ok[:4] + bytes([0xE0 + k]) + mps(*SMALL)
    raw = gzip.compress(mps(*SMALL), mtime=0)
    s["gzip-raw"] = ok + raw
    s["gzip-raw-two-members"] = ok + raw + gzip.compress(b"* a comment\n", mtime=0)
    s["gzip-raw-truncated"] = ok + raw[: len(raw) // 2]
    s["gzip-raw-trailing"] = ok + raw + b"junk"
    # Read again with comment lines put in before line 8 * ((pad - 1) % 15),
    # so that the end of the first read (pad 1 to 15) or of the first full
    # buffer falls just behind them.
    for p in (1, 2, 3, 5, 8, 13, 16, 21, 31):
        s["pad-%d-small" % p] = header(8, 8, 24, pad=p) + mps(*SMALL)
        s["pad-%d-qp" % p] = header(8, 8, 24, pad=p) + mps(*QP_HEAD, rec("", "A", "A", "2.0", "B", "1.0"),
                                                          rec("", "B", "B", "4.0"), "ENDATA")
    s["pad-4-numbers"] = header(8, 8, 24, pad=4) + s["numbers"][5:]
    s["pad-9-comments-crlf"] = header(8, 8, 24, pad=9) + mps(*SMALL, eol="\r\n")
    s["pad-17-gzip"] = header(8, 8, 24, pad=17)[:4] + bytes([0xE0]) + mps(*SMALL)

    # The peers' model's sections (target.cpp reads every input on it too):
    # the linear sections in any order or without RHS, the objective's
    # quadratic part in each form and order, quadratic rows, SOS sets,
    # cones, indicators, and what the model refuses.
    cols = SMALL_HEAD[:9]
    bnd = ["BOUNDS", rec(" UP", "BND", "X1", "4.0"), rec(" BV", "BND", "X2")]
    rng = ["RANGES", rec("", "RNG", "LIM1", "2.5")]
    rhs = SMALL_HEAD[9:]
    s["later-no-rhs"] = ok + mps(*cols, *bnd, "ENDATA")
    s["later-ranges-after-bounds"] = ok + mps(*cols, *rhs, *bnd, *rng, "ENDATA")
    s["later-bounds-rhs-ranges"] = ok + mps(*cols, *bnd, *rhs, *rng, "ENDATA")
    s["later-columns-endata"] = ok + mps(*cols, "ENDATA")
    s["later-second-rhs"] = ok + mps(*cols, *rhs, *bnd, *rhs, "ENDATA")
    s["later-objname"] = ok + mps("NAME", "OBJNAME", "    COST2", "ROWS", " N  COST1", " L  LIM1", " N  COST2",
                                  "COLUMNS", rec("", "X1", "COST1", "1", "LIM1", "1"),
                                  rec("", "X1", "COST2", "5"), "RHS", rec("", "RHS", "LIM1", "4"), "ENDATA")
    q = QP_HEAD[:-1]
    s["later-quadobj-shuffled"] = ok + mps(*q, "QUADOBJ", rec("", "C", "C", "6.0"), rec("", "B", "A", "1.0"),
                                           rec("", "A", "A", "2.0"), rec("", "B", "B", "4.0"),
                                           rec("", "A", "B", "0.5"), "ENDATA")
    s["later-qmatrix"] = ok + mps(*q, "QMATRIX", rec("", "A", "A", "2.0", "B", "1.0"),
                                  rec("", "B", "A", "1.0", "B", "4.0"), rec("", "C", "C", "6.0"),
                                  rec("", "C", "A", "3.0"), "ENDATA")
    s["later-qsection-objective"] = ok + mps(*q, "QSECTION      OBJ", rec("", "A", "A", "2.0", "B", "1.0"),
                                             rec("", "C", "C", "6.0"), "ENDATA")
    s["later-qcmatrix-rows"] = ok + mps(*q, "QCMATRIX      R1", rec("", "A", "A", "2.0", "B", "1.0"),
                                        rec("", "B", "A", "1.0"), "QSECTION      FR", rec("", "B", "C", "1.5"),
                                        "QCMATRIX      NOROW", rec("", "A", "A", "1.0"), "ENDATA")
    s["later-qmatrix-after-quadobj"] = ok + mps(*q, "QUADOBJ", rec("", "A", "A", "1.0"), "QMATRIX",
                                                rec("", "A", "A", "1.0"), "ENDATA")
    s["later-sos"] = ok + mps(*cols, *rhs, *bnd, "SOS", rec(" S1", "SET1", "", "3"), rec("", "X1", "", "1.5"),
                              rec("", "X2", "", "2"), rec(" S2", "SET2"), rec("", "X2"), rec("", "NOCOL", "", "1"),
                              "ENDATA")
    s["later-sos-member-first"] = ok + mps(*cols, *rhs, "SOS", rec("", "X1", "", "1"), "ENDATA")
    s["later-cones"] = ok + mps(*cols, *rhs, "CSECTION      K1        0.0       QUAD", rec("", "X1"),
                                rec("", "X2"), "CSECTION      K2        RQUAD", rec("", "X2"), rec("", "X1"),
                                "CSECTION      K3        BAD", "ENDATA")
    s["later-indicators"] = ok + mps(*cols, *rhs, *bnd, "INDICATORS", rec(" IF", "LIM1", "X2", "1"),
                                     rec(" IF", "LIM2", "X2", "0"), rec(" IF", "LIM1", "X2"), "ENDATA")
    s["later-everything"] = ok + mps(*q, "SOS", rec(" S1", "S"), rec("", "A", "", "1"), rec("", "B", "", "2"),
                                     "QUADOBJ", rec("", "B", "B", "1.0"), rec("", "A", "A", "1.0"),
                                     "QCMATRIX      R1", rec("", "A", "B", "1.0"), rec("", "B", "A", "1.0"),
                                     "CSECTION      K         QUAD", rec("", "A"), rec("", "B"), "INDICATORS",
                                     rec(" IF", "R1", "C", "1"), "ENDATA")
    s["later-everything-large"] = big + s["later-everything"][5:]
    return s


def main():
    os.makedirs(out, exist_ok=True)
    for f in os.listdir(out):
        if f.startswith("seed-"):
            os.remove(os.path.join(out, f))
    for name, data in sorted(seeds().items()):
        with open(os.path.join(out, "seed-" + name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
