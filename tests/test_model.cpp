// The second reading routine's model choice, notes and reasons: small files
// with one fault each (the note, its line and count), failures with their
// reason beside the routine's message, the automatic layout on a file whose
// late record the fixed columns can't hold, and the peers' model of small
// mixed-integer files against models made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "input/freecut.h"
#include "support.h"

using mpstest::call;
using mpstest::join;
using mpstest::more;
using mpstest::rec;
using mpstest::tempfile;

namespace {

constexpr double inf = 1.0e30;

// One call of the second routine over contents, with the model and layout
// given; capacities 10, 12, 60.
struct read2 {
    call c{10, 12, 60};
    more m{c};
    read2(const std::string &contents, int32_t model = MPSINP_MODEL_ROUTINE, int32_t format = MPSINP_FIXED) {
        tempfile t(contents);
        m.x.model = model;
        m.x.format = format;
        c.runmore(t.path(), &m);
    }
    std::string reason() const { return std::string(m.x.reason); }
};

int bitof(int32_t note) { return std::countr_zero(static_cast<uint32_t>(note)); }

// A small LP around one record of COLUMNS (line 8) or BOUNDS (line 12).
std::string lp(const std::string &column, const std::string &bound = rec(" UP", "BND", "X2", "4")) {
    return join({"NAME          FAULT", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), rec(" G", "LIM2"),
                 "COLUMNS", rec("", "X1", "COST", "1", "LIM1", "1"), column,
                 rec("", "X2", "COST", "2", "LIM1", "1"), "RHS", rec("", "RHS", "LIM1", "4", "LIM2", "1"),
                 "BOUNDS", bound, "ENDATA"});
}

struct fault {
    const char *what;
    std::string file;
    int32_t note;
    int64_t line;
    int32_t format = MPSINP_FIXED;
};

// Each file holds one fault, which the routine's model reads with status 0
// and the note at the fault's line, counted once; no other fault is noted.
TEST(Model, EachFaultNotedAtItsLine) {
    const std::vector<fault> faults = {
        {"a value that is no number", lp(rec("", "X1", "LIM2", "1.O7")), MPSINP_NOTE_BADNUMBER, 8},
        {"a decimal comma", lp(rec("", "X1", "LIM2", "1,5")), MPSINP_NOTE_BADNUMBER, 8},
        {"a bound value that is no number", lp(rec("", "X1", "LIM2", "1"), rec(" UP", "BND", "X2", "4x")),
         MPSINP_NOTE_BADNUMBER, 13},
        {"a number running into the gap", lp("    X1        LIM2      1.00000000000001"),
         MPSINP_NOTE_OFFFIELD, 8},
        {"a number running past column 61", lp(rec("", "X3", "LIM2", "1", "LIM1", "2345678901.5") + "7"),
         MPSINP_NOTE_OFFFIELD, 8},
        {"an unknown row type",
         join({"NAME", "ROWS", rec(" N", "COST"), rec(" Q", "LIM1"), "COLUMNS", rec("", "X1", "LIM1", "1"),
               "RHS", "ENDATA"}),
         MPSINP_NOTE_ROWTYPE, 4},
        {"a lower-case row type",
         join({"NAME", "ROWS", rec(" N", "COST"), rec(" G", "LIM0"), rec(" l", "LIM1"), "COLUMNS",
               rec("", "X1", "LIM1", "1"), "RHS", "ENDATA"}),
         MPSINP_NOTE_ROWTYPE, 5},
        {"an entry for a row ROWS does not name", lp(rec("", "X1", "LIM9", "1")), MPSINP_NOTE_UNKNOWNNAME, 8},
        {"a bound for an unknown column", lp(rec("", "X1", "LIM2", "1"), rec(" UP", "BND", "X9", "4")),
         MPSINP_NOTE_UNKNOWNNAME, 13},
        {"an unknown bound type", lp(rec("", "X1", "LIM2", "1"), rec(" XX", "BND", "X2", "4")),
         MPSINP_NOTE_BADBOUND, 13},
        {"a name starting with * in a field", lp(rec("", "X1", "*LIM2*", "1")), MPSINP_NOTE_COMMENTFIELD, 8},
        {"a second value for a row", lp(rec("", "X1", "LIM1", "3")), MPSINP_NOTE_DUPLICATE, 8},
        {"a second cost", lp(rec("", "X1", "COST", "3")), MPSINP_NOTE_DUPLICATE, 8},
    };
    for (const fault &f : faults) {
        read2 r(f.file, MPSINP_MODEL_ROUTINE, f.format);
        const auto &x = r.m.x;
        ASSERT_EQ(r.c.status, 0) << f.what << ": " << r.c.msg();
        EXPECT_EQ(x.notes & MPSINP_NOTES_WRONG, f.note) << f.what;
        EXPECT_EQ(x.noteline[bitof(f.note)], f.line) << f.what;
        EXPECT_EQ(x.notecount[bitof(f.note)], 1) << f.what;
        EXPECT_STREQ(x.reason, "") << f.what;
        // The routine's model is mpsinp's, fault and all.
        tempfile t(f.file);
        call a(10, 12, 60);
        a.run(t.path());
        EXPECT_EQ(a.status, 0) << f.what;
        EXPECT_EQ(a.nnz, r.c.nnz) << f.what;
        EXPECT_EQ(a.values, r.c.values) << f.what;
        EXPECT_EQ(a.lower, r.c.lower) << f.what;
        EXPECT_EQ(a.upper, r.c.upper) << f.what;
    }
}

// Notes that stand for conventions and for data passed over are kept
// apart from the faults, counted and lined all the same.
TEST(Model, ConventionsAndPassedDataAreNoFaults) {
    const std::string file = join(
        {"NAME          CONV", "ROWS", rec(" N", "COST"), rec(" E", "LIM1"), rec(" N", "FREE2"), "COLUMNS",
         rec("", "X1", "COST", "1", "LIM1", "1"), rec("", "X1", "FREE2", "1"), "RHS",
         rec("", "RHS", "COST", "-7", "LIM1", "2"), rec("", "RHS2", "LIM1", "5"), "RANGES",
         rec("", "RNG", "LIM1", "-3"), "BOUNDS", rec(" MI", "BND", "X1"), rec(" MI", "BND", "X1"), "ENDATA"});
    for (int32_t model : {MPSINP_MODEL_ROUTINE, MPSINP_MODEL_PEERS}) {
        read2 r(file, model);
        const auto &x = r.m.x;
        ASSERT_EQ(r.c.status, 0) << model;
        EXPECT_EQ(x.notes & MPSINP_NOTES_WRONG, model == MPSINP_MODEL_PEERS ? MPSINP_NOTE_DUPLICATE : 0)
            << model;
        EXPECT_EQ(x.notes & MPSINP_NOTES_CONVENTION, MPSINP_NOTE_MIBOUND | MPSINP_NOTE_ERANGE |
                                                         MPSINP_NOTE_NEGRANGE | MPSINP_NOTE_EXTRAN |
                                                         MPSINP_NOTE_OBJRHS);
        EXPECT_EQ(x.notes & MPSINP_NOTES_PASSED, MPSINP_NOTE_SECONDSET);
        EXPECT_EQ(x.noteline[bitof(MPSINP_NOTE_EXTRAN)], 5);
        EXPECT_EQ(x.noteline[bitof(MPSINP_NOTE_OBJRHS)], 10);
        EXPECT_EQ(x.noteline[bitof(MPSINP_NOTE_SECONDSET)], 11);
        EXPECT_EQ(x.noteline[bitof(MPSINP_NOTE_MIBOUND)], 15);
        EXPECT_EQ(x.notecount[bitof(MPSINP_NOTE_MIBOUND)], model == MPSINP_MODEL_PEERS ? 1 : 2);
        EXPECT_EQ(x.objrhs, -7.0);
    }
}

struct failing {
    const char *what;
    std::string file;
    const char *reason; // the start of the reason
    int64_t line;
    bool gzip = false;
    int32_t format = MPSINP_FIXED;
};

// Files that fail: the message is mpsinp's, the reason says what failed
// and where.
TEST(Model, ReasonsOfFailures) {
    const std::string head =
        join({"NAME          FAULT", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), "COLUMNS",
              rec("", "X1", "COST", "1", "LIM1", "1"), rec("", "X2", "LIM1", "1")});
    std::string longfile = head + "RHS\n";
    for (int k = 0; k < 3000; ++k)
        longfile += rec("", "RHS", "LIM1", std::to_string(k)) + "\n";
    longfile += "ENDATA\n";
    const std::string gz = mpstest::gzipped(longfile);
    std::string corrupt = gz;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    std::vector<failing> cases = {
        {"no ENDATA", head + "RHS\n" + rec("", "RHS", "LIM1", "4") + "\n",
         "the file ends before ENDATA, in the RHS section", 9},
        {"no RHS section", head + "BOUNDS\n" + rec(" UP", "BND", "X1", "4") + "\nENDATA\n",
         "no RHS section: the BOUNDS header at line 8", 10},
        {"QMATRIX after QUADOBJ",
         head + join({"RHS", "QUADOBJ", rec("", "X2", "X2", "1"), "QMATRIX", rec("", "X1", "X1", "1"),
                      rec("", "X2", "X1", "1"), rec("", "X2", "X2", "1"), "ENDATA"}),
         "QMATRIX after QUADOBJ: a second quadratic section (line 11)", 12},
        {"too many rows",
         join({"NAME", "ROWS", rec(" N", "COST"), rec(" L", "R1"), rec(" L", "R2"), rec(" L", "R3"),
               rec(" L", "R4"), rec(" L", "R5"), rec(" L", "R6"), rec(" L", "R7"), rec(" L", "R8"),
               rec(" L", "R9"), rec(" L", "R10"), rec(" L", "R11"), "COLUMNS", "RHS", "ENDATA"}),
         "more rows than maxrows (10)", 14},
    };
    const std::string freehead = "NAME F\nROWS\n N COST\n L LIM1\nCOLUMNS\n";
    cases.push_back(
        {"a free-format record with a field too many", freehead + " X1 COST 1 LIM1 1 7\nRHS\nENDATA\n",
         "a free-format record of the COLUMNS section with a number of fields", 6, false, MPSINP_FREE});
    cases.push_back({"a free-format value that is no number", freehead + " X1 COST 1.O7\nRHS\nENDATA\n",
                     "a free-format field where a number must stand is no number", 6, false, MPSINP_FREE});
    if (mpstest::zlibbuilt()) {
        cases.push_back({"a gzip stream cut in half", gz.substr(0, gz.size() / 2),
                         "the gzip stream ends early, at byte ", 0, true});
        cases.push_back({"a corrupt gzip stream", corrupt, "the gzip stream is corrupt at byte ", 0, true});
    }
    for (const failing &f : cases) {
        tempfile t(f.file, f.gzip ? "t.mps.gz" : "t.mps");
        call a(10, 12, 60), b(10, 12, 60);
        more m(b);
        m.x.format = f.format;
        a.run(t.path());
        b.runmore(t.path(), &m);
        EXPECT_EQ(b.status, -1) << f.what;
        if (f.format == MPSINP_FIXED) { // mpsinp's message, as it stands
            EXPECT_EQ(a.status, -1) << f.what;
            EXPECT_EQ(a.message, b.message) << f.what;
        }
        const std::string r = m.x.reason;
        EXPECT_EQ(r.rfind(f.reason, 0), 0u) << f.what << ": " << r;
        if (f.line > 0)
            EXPECT_NE(r.find("(line " + std::to_string(f.line) + ")"), std::string::npos)
                << f.what << ": " << r;
        else
            EXPECT_NE(r.find("(line "), std::string::npos) << f.what << ": " << r;
    }
    // The byte of a cut stream is where it was cut.
    if (mpstest::zlibbuilt()) {
        tempfile t(gz.substr(0, gz.size() / 2), "t.mps.gz");
        call b(10, 12, 60);
        more m(b);
        b.runmore(t.path(), &m);
        EXPECT_NE(std::string(m.x.reason).find("at byte " + std::to_string(gz.size() / 2) + ","),
                  std::string::npos)
            << m.x.reason;
    }
}

// 250 records that fixed columns hold, then one long number: the automatic
// layout reads the whole file in free format, as the free layout does, and
// says so; the fixed layout cuts the number, with a note; the sizing flag
// says free.
TEST(Model, LateLongNumberReadFreeByTheAutomaticLayout) {
    std::string f = join({"NAME          LATE", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), "COLUMNS"});
    for (int k = 1; k <= 250; ++k)
        f += rec("", "X" + std::to_string(k), "LIM1", std::to_string(k) + ".5") + "\n";
    f += "    Y         LIM1      65.1139494114701\n";
    f += join({"RHS", rec("", "RHS", "LIM1", "4"), "BOUNDS", rec(" UP", "BND", "Y", "2.25"), "ENDATA"});
    tempfile t(f);
    auto readas = [&](int32_t format, call &c, more &m) {
        m.x.format = format;
        c.runmore(t.path(), &m);
    };
    call fx(4, 300, 400), fr(4, 300, 400), au(4, 300, 400);
    more mfx(fx), mfr(fr), mau(au);
    readas(MPSINP_FIXED, fx, mfx);
    readas(MPSINP_FREE, fr, mfr);
    readas(MPSINP_AUTO, au, mau);
    ASSERT_EQ(fr.status, 0) << fr.msg();
    ASSERT_EQ(au.status, 0) << au.msg();
    ASSERT_EQ(fx.status, 0) << fx.msg();
    EXPECT_EQ(mau.x.formatread, MPSINP_FREE);
    EXPECT_EQ(mfx.x.formatread, MPSINP_FIXED);
    EXPECT_EQ(au.val(251), 65.1139494114701);
    EXPECT_EQ(au.values, fr.values);
    EXPECT_EQ(au.rowind, fr.rowind);
    EXPECT_EQ(au.upper, fr.upper);
    EXPECT_EQ(au.message, fr.message);
    EXPECT_EQ(mau.x.notes, mfr.x.notes);
    EXPECT_NE(fx.val(251), 65.1139494114701); // cut by the fixed columns
    EXPECT_EQ(mfx.x.notes & MPSINP_NOTE_OFFFIELD, MPSINP_NOTE_OFFFIELD);
    EXPECT_EQ(mfx.x.noteline[bitof(MPSINP_NOTE_OFFFIELD)], 256);
    const mpstest::sizing s = mpstest::sizeof_(t.path());
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.freeform, 1);
    call sz(4, 300, 400);
    more ms(sz);
    ms.x.task = MPSINP_SIZE;
    ms.x.format = MPSINP_AUTO;
    sz.runmore(t.path(), &ms);
    EXPECT_EQ(sz.status, 0);
    EXPECT_EQ(ms.x.formatread, MPSINP_FREE);
    EXPECT_EQ(ms.x.maxcols, 251);
}

// The same file from a source that can't be read twice (a FIFO, plain and
// gzip-compressed) and gzip-compressed in a regular file: read again in free
// format from a temporary copy, with the free reading's outputs.
TEST(Model, LateLongNumberFromAOnceOnlySource) {
    std::string f = join({"NAME          LATE", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"), "COLUMNS"});
    for (int k = 1; k <= 3000; ++k) // more than one buffer
        f += rec("", "X" + std::to_string(k), "LIM1", std::to_string(k) + ".25") + "\n";
    f += "    Y         LIM1      65.1139494114701\n";
    f += join({"RHS", rec("", "RHS", "LIM1", "4"), "ENDATA"});
    tempfile plain(f);
    call fr(4, 3100, 3200);
    more mfr(fr);
    mfr.x.format = MPSINP_FREE;
    fr.runmore(plain.path(), &mfr);
    ASSERT_EQ(fr.status, 0);
    std::vector<std::string> bodies = {f};
    if (mpstest::zlibbuilt())
        bodies.push_back(mpstest::gzipped(f));
    for (const std::string &body : bodies) {
        const bool gz = body.size() != f.size();
        {
            tempfile t(body, gz ? "t.mps.gz" : "t.mps");
            call au(4, 3100, 3200);
            more mau(au);
            mau.x.format = MPSINP_AUTO;
            au.runmore(t.path(), &mau);
            ASSERT_EQ(au.status, 0) << gz;
            EXPECT_EQ(mau.x.formatread, MPSINP_FREE) << gz;
            EXPECT_EQ(au.values, fr.values) << gz;
        }
        tempfile dir("", "unused");
        const std::string fifo = dir.path() + ".fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // A reader held open here lets the writer open at once; the routine
        // reads once the writer is there, so that it does not meet a FIFO
        // without one (the end of its data).
        const int held = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(held, 0);
        std::atomic<bool> opened{false};
        std::thread writer([&] {
            const int w = open(fifo.c_str(), O_WRONLY);
            opened = true;
            if (w < 0)
                return;
            for (std::size_t k = 0; k < body.size();) {
                const ssize_t n = write(w, body.data() + k, body.size() - k);
                if (n <= 0)
                    break;
                k += static_cast<std::size_t>(n);
            }
            close(w);
        });
        while (!opened)
            std::this_thread::yield();
        call au(4, 3100, 3200);
        more mau(au);
        mau.x.format = MPSINP_AUTO;
        au.runmore(fifo, &mau);
        writer.join();
        close(held);
        std::remove(fifo.c_str());
        ASSERT_EQ(au.status, 0) << gz << ": " << au.msg() << " / " << mau.x.reason;
        EXPECT_EQ(mau.x.formatread, MPSINP_FREE) << gz;
        EXPECT_EQ(au.values, fr.values) << gz;
        EXPECT_EQ(au.rowind, fr.rowind) << gz;
        EXPECT_EQ(mau.x.notes, mfr.x.notes) << gz; // read again from the start, not switched where it stood
    }
}

// The quick test of every record (fitsfixed) against the rule it stands
// for (needsfree), on lines made of the characters that decide it, in every
// layout, readable past their end or not, with what follows the line in
// the buffer varied (a line feed and the next line's bytes).
TEST(Model, QuickFitTestIsTheAutomaticLayoutsRule) {
    const char alphabet[] = {' ', ' ', ' ', ' ', 'A', '1', '.', '*', '\t', '\''};
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint32_t>(seed >> 33);
    };
    const std::string marker = "'MARKER'";
    int misfits = 0;
    for (int k = 0; k < 200000; ++k) {
        unsigned char buf[160];
        for (unsigned char &ch : buf)
            ch = static_cast<unsigned char>(alphabet[next() % sizeof alphabet]);
        if (k % 7 == 0) { // a usual record: fields where the fixed layout has them
            const std::string r = rec("", "X1", k % 14 == 0 ? marker : "ROW1", "1.5", "ROW2", "2");
            std::memcpy(buf, r.data(), r.size());
        }
        const std::size_t len = next() % 80;
        buf[len] = '\n';
        for (auto lay : {mps::freelayout::rows, mps::freelayout::columns, mps::freelayout::sets,
                         mps::freelayout::bounds, mps::freelayout::quad, mps::freelayout::text}) {
            const bool rule = !mps::needsfree(buf, len, lay);
            ASSERT_EQ(mps::fitsfixed(buf, len, lay, true), rule)
                << k << " [" << std::string(buf, buf + len) << "]";
            ASSERT_EQ(mps::fitsfixed(buf, len, lay, false), rule) << k;
            misfits += !rule;
        }
    }
    EXPECT_GT(misfits, 1000); // both outcomes met
}

// The record reader that checks each line as it cuts it (nextchecked, the
// second routine's fixed read) against the plain reader and the rule: over
// a file of lines made as above, headers, comment lines and lines longer
// than 64 and 80 bytes among them, several buffers long so that lines
// cross the buffer's end, every record the same, its line the same, and
// fits the rule's verdict on it, in every layout.
TEST(Model, CheckingRecordReaderIsTheReaderAndTheRule) {
    const char alphabet[] = {' ', ' ', ' ', ' ', 'A', '1', '.', '*', '\t', '\''};
    uint64_t seed = 777;
    auto next = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint32_t>(seed >> 33);
    };
    std::string text = "NAME\n";
    for (int k = 0; text.size() < 4 * mps::source::bufsize; ++k) {
        std::string ln;
        if (k % 3 == 0) {
            ln = rec("", "X1", k % 9 == 0 ? "'MARKER'" : "ROW1", "1.5", "ROW2", "2");
        } else {
            ln.resize(next() % 100);
            for (char &ch : ln)
                ch = alphabet[next() % sizeof alphabet];
        }
        if (k % 50 == 0)
            ln = "RHS"; // a header
        if (k % 31 == 0)
            ln.append(next() % 120, 'A'); // past 64 and 80 bytes
        text += ln + (k % 5 == 0 ? "\r\n" : "\n");
    }
    for (auto lay : {mps::freelayout::rows, mps::freelayout::columns, mps::freelayout::sets,
                     mps::freelayout::bounds, mps::freelayout::quad, mps::freelayout::text}) {
        mpstest::records plain(mpstest::inmemory, text), checked(mpstest::inmemory, text);
        plain.name();
        checked.name();
        int n = 0, misfits = 0;
        for (;; ++n) {
            bool fits = false;
            const bool got = mps::nextrecord(plain.c->src, plain.c->rec, plain.c->ahead);
            ASSERT_EQ(mps::nextchecked(checked.c->src, checked.c->rec, checked.c->ahead, lay, fits), got)
                << n;
            if (!got)
                break;
            const mps::record &a = plain.r(), &b = checked.r();
            const std::string line(a.text, a.text + a.textlen);
            ASSERT_EQ(std::string(b.text, b.text + b.textlen), line) << n;
            ASSERT_EQ(std::memcmp(a.code, b.code, 3), 0) << n;
            ASSERT_EQ(std::memcmp(a.name1, b.name1, 8), 0) << n;
            ASSERT_EQ(std::memcmp(a.name2, b.name2, 8), 0) << n;
            ASSERT_EQ(std::memcmp(a.name3, b.name3, 8), 0) << n;
            ASSERT_EQ(std::bit_cast<uint64_t>(a.value1), std::bit_cast<uint64_t>(b.value1)) << n;
            ASSERT_EQ(std::bit_cast<uint64_t>(a.value2), std::bit_cast<uint64_t>(b.value2)) << n;
            ASSERT_EQ(a.starcut, b.starcut) << n;
            const bool header = a.textlen > 0 && a.text[0] != ' ' && a.text[0] != '\t';
            ASSERT_EQ(fits, header || !mps::needsfree(a.text, a.textlen, lay)) << n << " [" << line << "]";
            misfits += !fits;
        }
        EXPECT_EQ(plain.c->src.lines, std::count(text.begin(), text.end(), '\n')); // to the end
        EXPECT_EQ(checked.c->src.lines, plain.c->src.lines);
        EXPECT_GT(n, 3000);
        EXPECT_GT(misfits, 500); // both outcomes met
        EXPECT_LT(misfits, n);
    }
}

// A model made by hand: the arrays of one read, in the order of mpsinp.h.
struct model {
    int32_t nrows, ncols;
    std::vector<int32_t> colcount, rowind;
    std::vector<double> values, cost, rhs, lower, upper;
    std::vector<int8_t> kind;
};

void expectmodel(const read2 &r, const model &m, const std::string &what) {
    ASSERT_EQ(r.c.status, 0) << what << ": " << r.c.msg() << " / " << r.m.x.reason;
    ASSERT_EQ(r.c.nrows, m.nrows) << what;
    ASSERT_EQ(r.c.ncols, m.ncols) << what;
    const auto n = static_cast<std::size_t>(m.ncols), k = static_cast<std::size_t>(m.nrows);
    EXPECT_EQ(std::vector<int32_t>(r.c.colcount.begin(), r.c.colcount.begin() + m.ncols), m.colcount) << what;
    const auto nz = static_cast<std::size_t>(r.c.nnz);
    EXPECT_EQ(std::vector<int32_t>(r.c.rowind.begin(), r.c.rowind.begin() + r.c.nnz), m.rowind) << what;
    EXPECT_EQ(std::vector<double>(r.c.values.begin(), r.c.values.begin() + static_cast<long>(nz)), m.values)
        << what;
    EXPECT_EQ(std::vector<double>(r.c.cost.begin(), r.c.cost.begin() + m.ncols), m.cost) << what;
    EXPECT_EQ(std::vector<double>(r.c.rhs.begin(), r.c.rhs.begin() + m.nrows), m.rhs) << what;
    EXPECT_EQ(std::vector<double>(r.c.lower.begin(), r.c.lower.begin() + static_cast<long>(n + k)), m.lower)
        << what;
    EXPECT_EQ(std::vector<double>(r.c.upper.begin(), r.c.upper.begin() + static_cast<long>(n + k)), m.upper)
        << what;
    EXPECT_EQ(std::vector<int8_t>(r.m.colkind.begin(), r.m.colkind.begin() + m.ncols), m.kind) << what;
}

constexpr int8_t I = MPSINP_KIND_INTEGER, B = MPSINP_KIND_BOUNDED, BIN = MPSINP_KIND_BINARY,
                 SC = MPSINP_KIND_SEMICONT, SI = MPSINP_KIND_SEMIINT;

// Markers, integer columns with and without bounds, BV, LI, UI, MI, a later
// N row, a negative range on an E row: each as HiGHS reads it.
TEST(Model, PeersModelOfASmallMip) {
    const std::string file = join({
        "NAME          MIP",
        "ROWS",
        rec(" N", "COST"),
        rec(" L", "LIM1"),
        rec(" E", "EQ2"),
        rec(" N", "SPARE"),
        "COLUMNS",
        rec("", "X1", "COST", "1", "LIM1", "1"),
        rec("", "MARKER", "'MARKER'", "", "'INTORG'"),
        rec("", "Y1", "COST", "2", "LIM1", "1"),
        rec("", "Y1", "SPARE", "5", "EQ2", "1"),
        rec("", "Y2", "EQ2", "1"),
        rec("", "Y3", "LIM1", "3"),
        rec("", "Y4", "LIM1", "4"),
        rec("", "Y5", "LIM1", "5"),
        rec("", "MARKER", "'MARKER'", "", "'INTEND'"),
        rec("", "X2", "COST", "3", "EQ2", "2"),
        "RHS",
        rec("", "RHS", "COST", "-9", "LIM1", "10"),
        rec("", "RHS", "EQ2", "4", "SPARE", "3"),
        "RANGES",
        rec("", "RNG", "EQ2", "-2"),
        "BOUNDS",
        rec(" UI", "BND", "Y2", "7"),
        rec(" LI", "BND", "Y3", "-2"),
        rec(" BV", "BND", "Y4"),
        rec(" MI", "BND", "Y5"),
        rec(" UP", "BND", "X2", "8"),
        rec(" MI", "BND", "X2"),
        "ENDATA",
    });
    // Columns X1 Y1..Y5 X2; rows LIM1 EQ2 (SPARE left out).
    const model peersmodel = {
        2,
        7,
        {1, 2, 1, 1, 1, 1, 1},
        {1, 1, 2, 2, 1, 1, 1, 2},
        {1, 1, 1, 1, 3, 4, 5, 2},
        {1, 2, 0, 0, 0, 0, 3},
        {10, 4},
        {0, 0, 0, -2, 0, -inf, -inf, -inf, -2},
        {inf, 1, 7, inf, 1, inf, 8, 0, 0},
        {0, I, I | B, I | B, I | B | BIN, I | B, B},
    };
    const model &m = peersmodel;
    read2 r(file, MPSINP_MODEL_PEERS);
    expectmodel(r, m, "fixed");
    EXPECT_EQ(r.m.x.objrhs, -9.0); // the objective constant is 9
    EXPECT_EQ(r.m.x.notes & MPSINP_NOTES_WRONG, 0);
    EXPECT_EQ(r.m.col(2), "Y1");
    EXPECT_EQ(r.m.row(2), "EQ2");
    // The same file in free format, read as free and by the automatic layout.
    std::string freefile;
    for (std::size_t k = 0, e; k < file.size(); k = e + 1) {
        e = file.find('\n', k);
        std::string line = file.substr(k, e - k), out;
        bool gap = true;
        for (char ch : line) {
            if (ch == ' ' && gap && !out.empty())
                continue;
            gap = ch == ' ';
            out += ch;
        }
        freefile += out + "\n";
    }
    read2 f(freefile, MPSINP_MODEL_PEERS, MPSINP_FREE);
    expectmodel(f, m, "free");
    // The routine's model keeps the marker columns and the N row.
    read2 routine(file, MPSINP_MODEL_ROUTINE);
    EXPECT_EQ(routine.c.ncols, 9);
    EXPECT_EQ(routine.c.nrows, 3);
    // The sizing task gives the peers' model's capacities.
    call sz(10, 12, 60);
    more ms(sz);
    ms.x.task = MPSINP_SIZE;
    ms.x.model = MPSINP_MODEL_PEERS;
    tempfile t(file);
    sz.runmore(t.path(), &ms);
    EXPECT_EQ(ms.x.maxrows, 2);
    EXPECT_EQ(ms.x.maxcols, 7);
}

// SC and SI bounds: a semi-continuous or semi-integer column with the
// record's bound as its upper one, infinite when the record gives none; a
// "*" after column 1 is part of a name.
TEST(Model, PeersModelOfSemiColumnsAndStarNames) {
    const std::string file = join({
        "NAME          SEMI",
        "ROWS",
        rec(" N", "*OBJ*"),
        rec(" G", "LIM1"),
        "COLUMNS",
        rec("", "S1", "*OBJ*", "1", "LIM1", "1"),
        rec("", "S2", "*OBJ*", "2", "LIM1", "1"),
        rec("", "S3", "LIM1", "1"),
        rec("", "MARKER", "'MARKER'", "", "'INTORG'"),
        rec("", "S4", "LIM1", "1"),
        rec("", "MARKER", "'MARKER'", "", "'INTEND'"),
        "RHS",
        rec("", "RHS", "LIM1", "2"),
        "BOUNDS",
        rec(" SC", "BND", "S1", "6"),
        rec(" SC", "BND", "S2"),
        rec(" SI", "BND", "S3", "9"),
        rec(" LO", "BND", "S3", "1.5"),
        rec(" SC", "BND", "S4", "3"),
        "ENDATA",
    });
    const model m = {
        1,
        4,
        {1, 1, 1, 1},
        {1, 1, 1, 1},
        {1, 1, 1, 1},
        {1, 2, 0, 0},
        {2},
        {0, 0, 1.5, 0, 0},
        {6, inf, 9, 3, inf},
        {B | SC, B | SC, B | SI, I | B | SI},
    };
    read2 r(file, MPSINP_MODEL_PEERS);
    expectmodel(r, m, "peers");
    EXPECT_EQ(r.m.x.notes & (MPSINP_NOTES_WRONG | MPSINP_NOTE_BOUNDTYPE), 0);
    // The routine's model: "*OBJ*" cuts its records, costs lost; SC and
    // SI pass over.
    read2 routine(file, MPSINP_MODEL_ROUTINE);
    ASSERT_EQ(routine.c.status, 0);
    EXPECT_EQ(routine.c.cost[0], 0.0);
    EXPECT_EQ(routine.c.cost[1], 0.0);
    EXPECT_EQ(routine.c.upper[0], inf);
    EXPECT_EQ(routine.m.x.notes & MPSINP_NOTES_WRONG, MPSINP_NOTE_COMMENTFIELD);
    EXPECT_EQ(routine.m.x.noteline[bitof(MPSINP_NOTE_COMMENTFIELD)], 3);
    EXPECT_EQ(routine.m.x.notes & MPSINP_NOTE_BOUNDTYPE, MPSINP_NOTE_BOUNDTYPE);
}

// The peers' model of each Netlib file and of the bundled ones: no fault
// noted (the files are sound), the capacities of the sizing task exact for
// it, and where no convention of the two models differs, the routine's
// arrays exactly.
void peersofsoundfile(const std::string &path) {
    call sz(0, 0, 0);
    more ms(sz);
    ms.x.task = MPSINP_SIZE;
    ms.x.model = MPSINP_MODEL_PEERS;
    sz.runmore(path, &ms);
    ASSERT_EQ(sz.status, 0) << path;
    call a(ms.x.maxrows, ms.x.maxcols, ms.x.maxnz), b(ms.x.maxrows, ms.x.maxcols, ms.x.maxnz);
    more ma(a), mb(b);
    mb.x.model = MPSINP_MODEL_PEERS;
    a.runmore(path, &ma);
    b.runmore(path, &mb);
    ASSERT_EQ(b.status, 0) << path << ": " << b.msg() << " / " << mb.x.reason;
    EXPECT_EQ(mb.x.notes & MPSINP_NOTES_WRONG, 0) << path;
    EXPECT_TRUE(b.guardsintact() && mb.guardsintact()) << path;
    const int32_t differ = MPSINP_NOTE_MIBOUND | MPSINP_NOTE_NEGRANGE | MPSINP_NOTE_ERANGE |
                           MPSINP_NOTE_EXTRAN | MPSINP_NOTE_BOUNDTYPE;
    bool markers = false;
    for (int32_t j = 0; a.status == 0 && j < a.ncols; ++j)
        markers |=
            (ma.colkind[static_cast<std::size_t>(j)] & (MPSINP_KIND_MARKER | MPSINP_KIND_INTEGER)) != 0;
    if (a.status != 0 || (ma.x.notes & differ) || markers)
        return;
    EXPECT_EQ(a.ncols, b.ncols) << path;
    EXPECT_EQ(a.values, b.values) << path;
    EXPECT_EQ(a.rowind, b.rowind) << path;
    EXPECT_EQ(a.lower, b.lower) << path;
    EXPECT_EQ(a.upper, b.upper) << path;
    EXPECT_EQ(a.rhs, b.rhs) << path;
    EXPECT_EQ(a.cost, b.cost) << path;
}

class ModelNetlib : public testing::TestWithParam<mpstest::netlibfile> {};

TEST_P(ModelNetlib, PeersModelOfASoundFile) {
    const std::string path = mpstest::netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << mpstest::netlibmissing(GetParam().name);
    peersofsoundfile(path);
}

INSTANTIATE_TEST_SUITE_P(Model, ModelNetlib, testing::ValuesIn(mpstest::netlibfiles()),
                         [](const auto &info) { return mpstest::netlibtestname(info.param); });

TEST(Model, PeersModelOfTheBundledFiles) {
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES})
        for (const std::string &path : mpstest::mpsfilesin(dir))
            peersofsoundfile(path);
}

} // namespace
