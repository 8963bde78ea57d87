// test_hpp.cpp - the C++ layer: the capacities of the sizing routine are
// never too small and exact for rows and columns, read() returns exactly
// what a call with ample capacities returns, a refusal of the sizing
// routine comes back as a failed call does, the free-format warning, and
// one pass only when the capacities are given.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#ifdef MPSINP_HAVE_ZLIB
#include <zlib.h>
#endif

#include "fixture.h"
#include "mpsinp.hpp"

namespace {

using mpsio::capacities;

// Both calls must agree on everything the routine returns.
void expectsame(const mpsio::problem &a, const mpsio::problem &b) {
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.nrows, b.nrows);
    EXPECT_EQ(a.ncols, b.ncols);
    EXPECT_EQ(a.nnz, b.nnz);
    EXPECT_EQ(a.nqcols, b.nqcols);
    EXPECT_EQ(a.nqnz, b.nqnz);
    if (a.ok() && b.ok()) {
        EXPECT_EQ(a.rowind, b.rowind);
        EXPECT_EQ(a.values, b.values);
        EXPECT_EQ(a.rhs, b.rhs);
        EXPECT_EQ(a.lower, b.lower);
        EXPECT_EQ(a.upper, b.upper);
        EXPECT_EQ(a.colcount, b.colcount);
        EXPECT_EQ(a.qcolcount, b.qcolcount);
        EXPECT_EQ(a.cost, b.cost);
    }
}

struct sizecase {
    const char *name;
    std::string text;
    int32_t status;           // of read(), and of the routine with ample capacities
    capacities cap;           // with status 0: what the sizing routine gives
    const char *refusal;      // otherwise: the sizing routine's message
    bool routineonly = false; // the refusal is the routine's model's; the peers' model reads the file
};

// ROWS with N, G and F rows; used by several cases.
const std::string rows = "ROWS\n N  OBJ\n G  R1\n F  R2\n";
const std::string cols = "COLUMNS\n"
                         "    X         OBJ                1.0   R1                 1.0\n"
                         "    Y         R1                 1.0   R2                 1.0\n";
const std::string quad = "QUADOBJ\n"
                         "    X         X                  1.0   Y                  0.5\n"
                         "    Y         Y                  2.0\n";

// Capacities: rows and columns (the F row's included) exactly; entries one
// per pair with a row name other than the objective's and a non-zero
// value, one per quadratic entry, two per F row, and one place more.
const sizecase sizecases[] = {
    {"plain", "NAME P\n" + rows + cols + "RHS\nENDATA\n", 0, {2, 3, 6}, nullptr},
    {"quadratic", "NAME P\n" + rows + cols + "RHS\n" + quad + "ENDATA\n", 0, {2, 3, 9}, nullptr},
    // A carriage return before the line feed is dropped: " F\r" is an F row.
    {"crlf",
     "NAME P\r\nROWS\r\n N  OBJ\r\n F\r\nCOLUMNS\r\n    X         OBJ                "
     "1.0\r\nRHS\r\nENDATA\r\n",
     0,
     {1, 2, 3},
     nullptr},
    // A carriage return elsewhere is a character: " F\r X" is no F row.
    {"cr inside", "NAME P\nROWS\n N  OBJ\n F\r X\nCOLUMNS\nRHS\nENDATA\n", 0, {1, 0, 1}, nullptr},
    // Comments ("*" in columns 1-3) and blank lines are no records; a "*"
    // in column 4 before NAME is a comment too.
    {"comments",
     "COL*\n* c\nNAME P\n\n*ROWS\nROWS\n N  OBJ\n  *x\n   \nCOLUMNS\n* x\nRHS\nENDATA\n",
     0,
     {0, 0, 1},
     nullptr},
    // A header the section does not end at is one of its records.
    {"bounds in columns",
     "NAME P\nROWS\n N  OBJ\nCOLUMNS\nBOUNDS\n UP BND       X                  1.0\nENDATA\n",
     -1,
     {},
     "Wrong MPS file",
     true}, // no RHS section: the peers' model reads it (docs/sections.md)
    {"columns in rows", "NAME P\nROWS\n N  OBJ\nRHS\nRANGES\nCOLUMNS\nRHS\nENDATA\n", 0, {2, 0, 1}, nullptr},
    {"qmatrix opens nothing",
     "NAME P\n" + rows + cols + "RHS\nQMATRIX\n    X         X                  1.0\nENDATA\n",
     0,
     {2, 3, 6},
     nullptr},
    {"ranges after bounds",
     "NAME P\n" + rows + cols + "RHS\nBOUNDS\nRANGES\n" + quad + "ENDATA\n",
     0,
     {2, 3, 9},
     nullptr},
    // A Ctrl-Z ends the file: what follows is never read.
    {"ctrl-z", "NAME P\n" + rows + cols + "RHS\nEND\x1a" + "ATA\n" + quad, 0, {2, 3, 6}, nullptr},
    {"ctrl-z first", "NAME P\n" + rows + "\x1a" + cols + "RHS\nENDATA\n", -1, {}, "Wrong MPS file"},
    // Lines after ENDATA change nothing.
    {"after endata", "NAME P\n" + rows + cols + "RHS\nENDATA\n" + cols + quad, 0, {2, 3, 6}, nullptr},
    {"no name", "\nNAME P\n" + rows + cols + "RHS\nENDATA\n", -1, {}, "FATAL : NAME  RECORD NOT FOUND"},
    {"no rows header", "NAME P\nCOLUMNS\n" + cols + "RHS\nENDATA\n", -1, {}, "FATAL : ROWS NOT FOUND"},
    {"no end", "NAME P\n" + rows + cols + "RHS\n" + quad, -1, {}, "Wrong MPS file"},
    // The last line needs no line feed.
    {"last line", "NAME P\n" + rows + cols + "RHS\n" + quad + "ENDATA", 0, {2, 3, 9}, nullptr},
};

void PrintTo(const sizecase &k, std::ostream *os) { *os << k.name; }

class sizingpass : public testing::TestWithParam<sizecase> {};

// read(path) takes the sizing routine's capacities; they read the file with
// status 0, rows and columns exactly, and give what ample capacities give.
// A file the sizing routine refuses comes back with its status and message.
// In either model, lenient: some of the files are odd on purpose; the
// capacities of the table are the routine's.
TEST_P(sizingpass, capacitiesReadTheFileAsAmpleOnesDo) {
    const sizecase &k = GetParam();
    std::string name = k.name;
    for (char &ch : name)
        if (ch == ' ')
            ch = '_';
    std::string path = writefile(name, k.text);
    constexpr auto automatic = mpsio::format::automatic;
    constexpr auto lenient = mpsio::strictness::lenient;
    for (mpsio::model m : {mpsio::model::routine, mpsio::model::peers}) {
        SCOPED_TRACE(mpsio::modelname(m));
        mpsio::sizing z = mpsio::size(path, automatic, m);
        EXPECT_TRUE(z.called);
        EXPECT_FALSE(z.freeform);
        mpsio::problem sized = mpsio::read(path, 1.0e30, m, automatic, lenient);
        mpsio::problem ample =
            mpsio::read(path, mpsio::capacities{1000, 1000, 1000}, 1.0e30, m, automatic, lenient);
        const bool peersread = k.routineonly && m == mpsio::model::peers;
        const char *refusal = peersread ? nullptr : k.refusal;
        EXPECT_EQ(ample.status, peersread ? 0 : k.status) << ample.message;
        EXPECT_TRUE(sized.sized);
        EXPECT_FALSE(ample.sized);
        EXPECT_FALSE(sized.freeform);
        if (refusal) {
            EXPECT_EQ(z.status, k.status);
            EXPECT_EQ(z.message, refusal);
            // The refusal as from a failed call; mpsinp() was not called.
            EXPECT_FALSE(sized.called);
            EXPECT_EQ(sized.status, z.status);
            EXPECT_EQ(sized.message, z.message);
            EXPECT_EQ(sized.nrows + sized.ncols + sized.nnz, 0);
            EXPECT_TRUE(sized.rowind.empty() && sized.lower.empty() && sized.cost.empty());
            continue;
        }
        ASSERT_EQ(z.status, 0) << z.message;
        EXPECT_EQ(z.message, "");
        if (m == mpsio::model::routine) { // the capacities given are the routine's
            EXPECT_EQ(z.cap.maxrows, k.cap.maxrows);
            EXPECT_EQ(z.cap.maxcols, k.cap.maxcols);
            EXPECT_EQ(z.cap.maxnz, k.cap.maxnz);
        }
        EXPECT_TRUE(sized.called);
        EXPECT_EQ(sized.cap.maxrows, z.cap.maxrows);
        EXPECT_EQ(sized.cap.maxcols, z.cap.maxcols);
        EXPECT_EQ(sized.cap.maxnz, z.cap.maxnz);
        ASSERT_EQ(sized.status, 0) << sized.message;
        EXPECT_EQ(sized.nrows, z.cap.maxrows);
        EXPECT_EQ(sized.ncols, z.cap.maxcols);
        EXPECT_LE(sized.nnz + sized.nqnz + 1, z.cap.maxnz);
        expectsame(sized, ample);
    }
}

INSTANTIATE_TEST_SUITE_P(files, sizingpass, testing::ValuesIn(sizecases), [](const auto &info) {
    std::string s = info.param.name;
    for (char &ch : s)
        if (ch == ' ' || ch == '-')
            ch = '_';
    return s;
});

// Every COLUMNS and QUADOBJ record with two entries, and an F row: the
// sized capacities are all used but the one position the quadratic
// section never fills, and a capacity one smaller fails.
TEST(capacities, tightWithQuadraticAndFRows) {
    std::string path = writefile("tight", "NAME P\n"
                                          "ROWS\n N  OBJ\n G  R1\n L  R3\n F  R2\n"
                                          "COLUMNS\n"
                                          "    X         R1                 1.0   R3                 1.0\n"
                                          "    Y         R1                 1.0   R2                 1.0\n"
                                          "    Z         R3                 1.0   R2                 1.0\n"
                                          "RHS\n"
                                          "QUADOBJ\n"
                                          "    X         X                  1.0   Y                  0.5\n"
                                          "    Y         Y                  2.0   Z                  0.5\n"
                                          "ENDATA\n");
    mpsio::problem p = mpsio::read(path);
    ASSERT_TRUE(p.ok()) << p.message;
    // 6 matrix entries + 1 for the F column, 4 quadratic + its diagonal
    EXPECT_EQ(p.nnz, 7);
    EXPECT_EQ(p.nqnz, 5);
    EXPECT_EQ(p.cap.maxnz, p.nnz + p.nqnz + 1);
    EXPECT_EQ(p.cap.maxcols, p.ncols);
    EXPECT_EQ(p.cap.maxrows, p.nrows);

    mpsio::capacities less = p.cap;
    less.maxrows -= 1;
    EXPECT_EQ(mpsio::read(path, less).message, "To many rows.");
    less = p.cap;
    less.maxnz -= 1;
    mpsio::problem q = mpsio::read(path, less);
    EXPECT_EQ(q.status, -1);
    EXPECT_EQ(q.message, "To many nonzeros in Qnzs.");
    less = p.cap;
    less.maxcols -= 1;
    q = mpsio::read(path, less);
    EXPECT_EQ(q.status, -1);
    EXPECT_EQ(q.message.rfind("To many columns. Current max. :", 0), 0u) << q.message;
}

TEST(read, trimsArraysToTheCounts) {
    mpsio::problem p = mpsio::read(MPSINP_SOURCE "/tests/data/qp_small.mps");
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_FALSE(p.warning());
    EXPECT_EQ(p.rowind.size(), static_cast<std::size_t>(p.nnz + p.nqnz));
    EXPECT_EQ(p.lower.size(), static_cast<std::size_t>(p.ncols + p.nrows));
    EXPECT_EQ(p.qcolcount.size(), static_cast<std::size_t>(p.ncols + 1));
    EXPECT_EQ(p.cost.size(), static_cast<std::size_t>(p.ncols));
    EXPECT_EQ(p.upper[3], std::numeric_limits<double>::infinity()); // the F column, default infinity
}

// A duplicate quadratic entry: the routine's warning (status 0, the
// message), and the note of a duplicate entry, which a strict read throws.
TEST(read, warningKeepsStatusZero) {
    const std::string path = MPSINP_SOURCE "/tests/tools/data/qp_duplicate.mps";
    mpsio::problem p = mpsio::read(path, 1.0e30, mpsio::model::routine, mpsio::format::automatic,
                                   mpsio::strictness::lenient);
    EXPECT_TRUE(p.ok());
    EXPECT_TRUE(p.warning());
    EXPECT_EQ(p.message, "Duplicate entry in Quadobj:X        Y");
    EXPECT_TRUE(p.notes & MPSINP_NOTE_DUPLICATE);
    EXPECT_THROW((void)mpsio::read(path, 1.0e30, mpsio::model::routine), mpsio::error);
    // The peers' model sums the entry, as HiGHS does: no warning, no note.
    mpsio::problem q = mpsio::read(path);
    EXPECT_TRUE(q.ok() && !q.warning());
    EXPECT_FALSE(q.notes & MPSINP_NOTE_DUPLICATE);
}

TEST(read, failuresComeBackAsValues) {
    // The sizing routine refuses a missing file, with the routine's message.
    const std::string missing = fixture("missing.mps");
    mpsio::problem p = mpsio::read(missing);
    EXPECT_FALSE(p.called);
    EXPECT_TRUE(p.sized);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.message.rfind("File not found:", 0), 0u);
    mpsio::problem given = mpsio::read(missing, mpsio::capacities{5, 5, 5});
    EXPECT_TRUE(given.called);
    EXPECT_FALSE(given.sized);
    EXPECT_EQ(given.message, p.message);

    // A path longer than fname's 99 characters goes to the routines whole.
    p = mpsio::read(fixture(std::string(100, 'x')));
    EXPECT_FALSE(p.called);
    EXPECT_TRUE(p.sized);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.message, "File not found:..." + std::string(77, 'x'));
    EXPECT_TRUE(mpsio::size(std::string(100, 'x')).called);

    p = mpsio::read(std::string("a\0b", 3));
    EXPECT_FALSE(p.called);
    EXPECT_FALSE(p.sized);

    // Negative capacities are the routine's to refuse.
    p = mpsio::read(MPSINP_SOURCE "/examples/example.mps", mpsio::capacities{-1, 5, 5});
    EXPECT_TRUE(p.called);
    EXPECT_EQ(p.status, -1);
    EXPECT_TRUE(p.rhs.empty());
}

TEST(read, blanksAroundThePath) {
    // The routines drop leading and trailing blanks, the sizing one too.
    mpsio::problem p = mpsio::read("  " MPSINP_SOURCE "/tests/data/qp_small.mps  ");
    EXPECT_TRUE(p.ok()) << p.message;
    mpsio::sizing z = mpsio::size(MPSINP_SOURCE "/tests/data/qp_small.mps");
    ASSERT_TRUE(z.ok());
    EXPECT_EQ(p.cap.maxrows, z.cap.maxrows);
    EXPECT_EQ(p.cap.maxcols, z.cap.maxcols);
    EXPECT_EQ(p.cap.maxnz, z.cap.maxnz);
}

// ---- free format ------------------------------------------------------

// A file that looks like free-format MPS: a NAME record ending in FREE, or
// names that run into the columns fixed format leaves blank.
struct freecase {
    const char *name;
    std::string text;
};

std::string longnames() {
    std::string s =
        "NAME          LONGNAMES\nROWS\n N  objective\n L  constraint_1\n L  constraint_2\nCOLUMNS\n";
    for (int j = 1; j <= 12; ++j)
        s += "    variable_" + std::to_string(j) + "  objective  1.5  constraint_" +
             std::to_string(1 + j % 2) + "  2.5\n";
    return s + "RHS\n    rhs  constraint_1  4.0\nENDATA\n";
}

const freecase freecases[] = {
    {"name_free", "NAME BLANK FREE\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x1 obj 1 c1 1\n x1 c2 2\n"
                  " x2 obj 1 c1 3\nRHS\n rhs c1 4 c2 5\nBOUNDS\n UP bnd x1 4\nENDATA\n"},
    {"long_names", longnames()},
};

void PrintTo(const freecase &k, std::ostream *os) { *os << k.name; }

class freeformat : public testing::TestWithParam<freecase> {};

// Read by the fixed layout, the warning is set when the sizing pass ran,
// and what the routine returns is the same as with those capacities given
// (no warning then). Read automatically, the file is read as free format,
// with no warning, as free format read on purpose.
TEST_P(freeformat, warnsWithoutChangingTheResult) {
    std::string path = writefile(std::string("free_") + GetParam().name, GetParam().text);
    mpsio::sizing z = mpsio::size(path, mpsio::format::fixed);
    ASSERT_TRUE(z.ok()) << z.message;
    EXPECT_TRUE(z.freeform);
    // Read by fixed columns, the fields run off their columns: lenient.
    constexpr auto lenient = mpsio::strictness::lenient;
    mpsio::problem p = mpsio::read(path, 1.0e30, mpsio::model::peers, mpsio::format::fixed, lenient);
    EXPECT_TRUE(p.sized);
    EXPECT_TRUE(p.freeform);
    EXPECT_EQ(p.read, mpsio::format::fixed);
    mpsio::problem given =
        mpsio::read(path, z.cap, 1.0e30, mpsio::model::peers, mpsio::format::fixed, lenient);
    EXPECT_FALSE(given.sized);
    EXPECT_FALSE(given.freeform);
    expectsame(p, given);

    for (mpsio::format f : {mpsio::format::automatic, mpsio::format::free}) {
        mpsio::problem q = mpsio::read(path, 1.0e30, mpsio::model::peers, f);
        ASSERT_TRUE(q.ok()) << q.message;
        EXPECT_EQ(q.read, mpsio::format::free);
        EXPECT_FALSE(q.freeform);
        EXPECT_GT(q.nnz, 0);
        EXPECT_EQ(q.colname(0).substr(0, 1),
                  GetParam().text.find("variable_") != std::string::npos ? "v" : "x");
        mpsio::problem r = mpsio::read(path, mpsio::size(path, f), 1.0e30);
        expectsame(q, r);
    }
}

INSTANTIATE_TEST_SUITE_P(files, freeformat, testing::ValuesIn(freecases),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<std::string> mpsfilesin(const std::string &dir) {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".mps")
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// No fixed-format file is taken for free format; each reads with status 0
// and its rows and columns exactly as sized (the marker columns, left out,
// counted).
void expectfixed(const std::vector<std::string> &files) {
    ASSERT_FALSE(files.empty());
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        mpsio::problem p =
            mpsio::read(f, 1.0e30, mpsio::model::peers, mpsio::format::automatic, mpsio::strictness::lenient);
        EXPECT_TRUE(p.sized);
        EXPECT_FALSE(p.freeform);
        if (p.ok()) {
            EXPECT_EQ(p.cap.maxrows, p.nrows);
            EXPECT_EQ(p.cap.maxcols, p.ncols + p.markers);
        }
    }
}

TEST(freeformat, noWarningOnTheBundledFiles) {
    std::vector<std::string> files = mpsfilesin(MPSINP_SOURCE "/examples");
    for (const char *dir : {MPSINP_SOURCE "/tests/data", MPSINP_SOURCE "/tests/tools/data"})
        for (const std::string &f : mpsfilesin(dir))
            files.push_back(f);
    expectfixed(files);
}

// The Netlib files of tests/netlib.tsv that the Netlib folder holds; the
// others are named in a skip once these have passed.
TEST(freeformat, noWarningOnTheNetlibFiles) {
    const char *env = std::getenv("MPSINP_NETLIB_DIR");
    const std::string dir = env && *env ? env : MPSINP_NETLIB;
    std::ifstream list(MPSINP_SOURCE "/tests/netlib.tsv");
    std::vector<std::string> files;
    std::string line, missing;
    bool header = true;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#' || std::exchange(header, false))
            continue;
        const std::string name = line.substr(0, line.find('\t'));
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir + "/" + name, ec))
            files.push_back(dir + "/" + name);
        else
            missing += " " + name;
    }
    ASSERT_FALSE(header) << "tests/netlib.tsv not read";
    if (!files.empty())
        expectfixed(files);
    for (const std::string &f : files) // read with status 0, every one
        EXPECT_TRUE(mpsio::read(f).ok()) << f;
    if (!missing.empty())
        GTEST_SKIP() << "SKIPPED: not in the Netlib folder " << dir << ":" << missing << " ("
                     << MPSINP_NETLIB_HINT << ")";
}

// ---- one pass with the capacities given -------------------------------

std::string contentsof(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A FIFO with a writer: a child process opens it, writes text into it in
// pieces and closes it. The caller's end (holder) is open once the child
// has opened the FIFO, so that a reader that opens it then finds a writer.
struct fifowriter {
    pid_t pid = -1;
    int holder = -1;

    fifowriter(const std::string &fifo, const std::string &text) {
        pid = fork();
        if (pid == 0) {
            int fd = open(fifo.c_str(), O_WRONLY);
            for (std::size_t at = 0; fd >= 0 && at < text.size();) {
                ssize_t n = write(fd, text.data() + at, std::min<std::size_t>(1000, text.size() - at));
                if (n <= 0)
                    _exit(1);
                at += static_cast<std::size_t>(n);
            }
            _exit(fd >= 0 ? 0 : 1);
        }
        if (pid > 0)
            holder = open(fifo.c_str(), O_RDONLY); // returns when the child has opened it
    }
    // True when the child wrote everything.
    bool finish() {
        if (holder >= 0)
            close(holder);
        int st = 0;
        return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
    }
};

TEST(onepass, capacitiesGivenReadAFifo) {
    const std::string file = MPSINP_SOURCE "/tests/data/afiro.mps";
    const std::string fifo = fixture("fifo");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    mpsio::problem plain = mpsio::read(file, 1.0e30);
    ASSERT_TRUE(plain.ok()) << plain.message;
    fifowriter w(fifo, contentsof(file));
    ASSERT_GE(w.holder, 0);
    mpsio::problem p = mpsio::read(fifo, plain.cap, 1.0e30);
    EXPECT_TRUE(w.finish());
    unlink(fifo.c_str());
    EXPECT_FALSE(p.sized);
    EXPECT_EQ(p.status, 0) << p.message;
    expectsame(p, plain);
}

// Without capacities a FIFO is copied once, then sized and read as the file
// is; the copy is removed (TMPDIR is a folder of the test's own); a FIFO
// without a writer reads as an empty file, as the routine reads it.
TEST(onepass, noCapacitiesAFifoIsCopiedSizedAndRead) {
    const std::string file = MPSINP_SOURCE "/tests/data/qp_small.mps";
    const std::string fifo = fixture("fifo_sized"), tmp = fixture("tmp_sized");
    unlink(fifo.c_str());
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directory(tmp);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    mpsio::problem plain = mpsio::read(file, 1.0e30);
    ASSERT_TRUE(plain.ok()) << plain.message;
    const char *was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    fifowriter w(fifo, contentsof(file));
    ASSERT_GE(w.holder, 0);
    mpsio::problem p = mpsio::read(fifo, 1.0e30);
    EXPECT_TRUE(w.finish());
    mpsio::problem empty = mpsio::read(fifo, 1.0e30); // no writer now
    if (was)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    unlink(fifo.c_str());
    EXPECT_TRUE(p.sized);
    EXPECT_EQ(p.status, 0) << p.message;
    EXPECT_EQ(p.cap.maxrows, plain.cap.maxrows);
    EXPECT_EQ(p.cap.maxcols, plain.cap.maxcols);
    EXPECT_EQ(p.cap.maxnz, plain.cap.maxnz);
    expectsame(p, plain);
    EXPECT_FALSE(empty.called);
    EXPECT_EQ(empty.message, "FATAL : NAME  RECORD NOT FOUND");
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the copy was left in " << tmp;
}

// A file under a path of 4,000 bytes, nested folders with UTF-8 names: the
// sizing task and the call read it as the same file under a short path,
// with and without capacities, and a FIFO there is copied, sized and read
// with TMPDIR a folder as deep.
TEST(read, longUtf8Paths) {
    std::string dir = fixture("long");
    const std::string leaf = "/problème-ü.mps";
    for (int k = 0; dir.size() + leaf.size() + 200 < 4000; ++k)
        dir += "/répertoire-" + std::to_string(k) + "-ÄÖÜ-ñ-€-" + std::string(150, 'x');
    dir += "/" + std::string(4000 - dir.size() - leaf.size() - 1, 'y');
    std::filesystem::create_directories(dir);
    const std::string path = dir + leaf, file = MPSINP_SOURCE "/tests/data/afiro.mps";
    ASSERT_EQ(path.size(), 4000u);
    std::ofstream(path, std::ios::binary) << contentsof(file);

    const mpsio::problem plain = mpsio::read(file, 1.0e30);
    ASSERT_TRUE(plain.ok()) << plain.message;
    const mpsio::sizing z = mpsio::size(path);
    EXPECT_TRUE(z.ok()) << z.message;
    EXPECT_EQ(z.cap.maxrows, plain.cap.maxrows);
    mpsio::problem p = mpsio::read(path, 1.0e30);
    EXPECT_TRUE(p.ok()) << p.message;
    expectsame(p, plain);
    EXPECT_EQ(p.colname(0), "X01");
    // Blanks at the ends dropped, as the routines drop them from fname.
    mpsio::problem q = mpsio::read("  " + path + "  ", plain.cap, 1.0e30);
    EXPECT_TRUE(q.ok()) << q.message;
    expectsame(q, plain);

    const mpsio::problem gone = mpsio::read(dir + "/absent-é.mps");
    EXPECT_EQ(gone.status, -1);
    EXPECT_EQ(gone.message.substr(0, 18), "File not found:...");
    EXPECT_EQ(gone.message.substr(gone.message.size() - 14), "/absent-é.mps");

    const std::string fifo = dir + "/fifo-ü";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const char *was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    setenv("TMPDIR", dir.c_str(), 1);
    fifowriter w(fifo, contentsof(file));
    ASSERT_GE(w.holder, 0);
    const mpsio::problem f = mpsio::read(fifo, 1.0e30);
    EXPECT_TRUE(w.finish());
    if (was)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(f.sized);
    EXPECT_TRUE(f.ok()) << f.message;
    expectsame(f, plain);
    std::filesystem::remove(fifo);
    std::filesystem::remove(path);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the copy was left in the long folder";
}

// A regular file is read where it is, and a path that can't be opened is
// left to the routine.
TEST(onepass, regularFilesAreNotCopied) {
    const std::string file = MPSINP_SOURCE "/tests/data/afiro.mps";
    for (const std::string &path : {file, file + ".missing"}) {
        const mpsio::readable r(path);
        EXPECT_FALSE(r.copied()) << path;
        EXPECT_EQ(r.path(), path);
        EXPECT_EQ(r.failure(), nullptr);
    }
}

#ifdef MPSINP_HAVE_ZLIB
// The text as one gzip member.
std::string gzipped(const std::string &text) {
    z_stream zs{};
    if (deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    std::string out(deflateBound(&zs, static_cast<uLong>(text.size())) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&zs, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? zs.total_out : 0);
    deflateEnd(&zs);
    return out;
}

// The sizing routine reads a compressed file as the call does.
TEST(read, gzipCompressedFileSizedAndRead) {
    const std::string file = MPSINP_SOURCE "/tests/data/qp_small.mps";
    const std::string gz = gzipped(contentsof(file));
    ASSERT_FALSE(gz.empty());
    std::string path = fixture("qp_small.mps.gz");
    std::ofstream(path, std::ios::binary) << gz;
    mpsio::problem p = mpsio::read(path, 1.0e30), plain = mpsio::read(file, 1.0e30);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.cap.maxrows, plain.cap.maxrows);
    EXPECT_EQ(p.cap.maxcols, plain.cap.maxcols);
    EXPECT_EQ(p.cap.maxnz, plain.cap.maxnz);
    expectsame(p, plain);
}
#endif

} // namespace

// mpsio::write: what read() gives, written and read again, is the same
// problem (arrays, names, kinds, sense, constant), on the bundled files of
// every kind; its refusals come back as values.
namespace {

void samebits(const mpsio::problem &a, const mpsio::problem &b) {
    ASSERT_TRUE(a.ok() && b.ok()) << a.message << " / " << b.message;
    EXPECT_EQ(a.nrows, b.nrows);
    EXPECT_EQ(a.ncols, b.ncols);
    EXPECT_EQ(a.nnz, b.nnz);
    EXPECT_EQ(a.nqnz, b.nqnz);
    auto bytes = [](const auto &v) {
        return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof v[0]);
    };
    EXPECT_EQ(bytes(a.rowind), bytes(b.rowind));
    EXPECT_EQ(bytes(a.values), bytes(b.values));
    EXPECT_EQ(bytes(a.rhs), bytes(b.rhs));
    EXPECT_EQ(bytes(a.lower), bytes(b.lower));
    EXPECT_EQ(bytes(a.upper), bytes(b.upper));
    EXPECT_EQ(bytes(a.colcount), bytes(b.colcount));
    EXPECT_EQ(bytes(a.qcolcount), bytes(b.qcolcount));
    EXPECT_EQ(bytes(a.cost), bytes(b.cost));
    EXPECT_EQ(bytes(a.integrality), bytes(b.integrality));
    for (std::size_t i = 0; i < a.rownames.size() - 1; ++i)
        EXPECT_EQ(a.rowname(i), b.rowname(i));
    for (std::size_t j = 0; j < a.colnames.size() - 1; ++j)
        EXPECT_EQ(a.colname(j), b.colname(j));
    EXPECT_EQ(a.problemname(), b.problemname());
    EXPECT_EQ(a.objectivename(), b.objectivename());
    EXPECT_EQ(a.sense, b.sense);
    EXPECT_EQ(bytes(std::vector<double>{a.objconstant}), bytes(std::vector<double>{b.objconstant}));
}

} // namespace

TEST(write, givesBackWhatReadGave) {
    const std::string dir = ::testing::TempDir() + "/hppwrite";
    std::filesystem::create_directories(dir);
    for (const char *file : {"/examples/example.mps", "/examples/qp.mps",
#ifdef MPSINP_HAVE_ZLIB
                             "/tests/data/afiro.mps.gz",
#endif
                             "/tests/tools/data/mip.mps", "/tests/tools/data/max_sense.mps",
                             "/python/tests/data/mip_max_free.mps"}) {
        SCOPED_TRACE(file);
        const mpsio::problem p = mpsio::read(std::string(MPSINP_SOURCE) + file);
        for (mpsio::format f : {mpsio::format::automatic, mpsio::format::free}) {
            const std::string out = dir + (f == mpsio::format::free ? "/free.mps" : "/auto.mps.gz");
            const mpsio::written w = mpsio::write(out, p, f);
            ASSERT_TRUE(w.ok()) << w.message;
            samebits(p, mpsio::read(out));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(write, refusalsComeBackAsValues) {
    const mpsio::problem p = mpsio::read(MPSINP_SOURCE "/examples/example.mps");
    // A path of any length goes whole to the writer, and is shown as the
    // readers show it: "..." and its end.
    const std::string far = "/nonexistent/" + std::string(120, 'x') + ".mps";
    const mpsio::written w = mpsio::write(far, p);
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.message, "Can't write file: ..." + far.substr(far.size() - 77));
    const std::string dir = ::testing::TempDir() + "/hppwritelong";
    std::filesystem::create_directories(dir);
    const std::string longname = dir + "/" + std::string(150, 'y') + ".mps";
    EXPECT_TRUE(mpsio::write(longname, p).ok());
    samebits(p, mpsio::read(longname));
    std::filesystem::remove_all(dir);
    const mpsio::written nodir = mpsio::write("/nonexistent/folder/x.mps", p);
    EXPECT_EQ(nodir.status, -1);
    EXPECT_EQ(nodir.message, "Can't write file: /nonexistent/folder/x.mps");
    mpsio::problem cut = p;
    cut.cost.clear();
    EXPECT_EQ(mpsio::write("/tmp/never.mps", cut).message,
              "The problem's arrays are shorter than its counts");
}

// A problem with sections the writer does not write (here SOS sets, read
// in the peers' model) is refused, with what it holds, and no file left.
TEST(write, sectionsItDoesNotWriteAreRefused) {
    const std::string dir = ::testing::TempDir() + "/hppwritesos";
    std::filesystem::create_directories(dir);
    const std::string in = dir + "/sos.mps";
    std::ofstream(in)
        << "NAME          SOS\nROWS\n N  COST\n L  LIM1\nCOLUMNS\n"
           "    X1        COST               1.0   LIM1               1.0\n"
           "    X2        COST               2.0   LIM1               1.0\n"
           "RHS\n    RHS       LIM1               4.0\nSOS\n S1 SET1                           3\n"
           "    X1                           1.5\n    X2                             2\nENDATA\n";
    const mpsio::problem p = mpsio::read(in);
    ASSERT_TRUE(p.ok()) << p.message;
    ASSERT_EQ(p.nsos, 1);
    const mpsio::written w = mpsio::write(dir + "/out.mps", p);
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.message, "The writer does not write SOS sets");
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.mps"));
    std::filesystem::remove_all(dir);
}
