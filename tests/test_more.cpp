// The second reading routine: the same twenty outputs as mpsinp on every
// file, and what it gives beyond them (names, column kinds, the objective
// sense and RHS, notes, line numbers), over the bundled and Netlib files
// and a table of small files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "entry/sizing.h"
#include "support.h"

using mpstest::call;
using mpstest::expectsame;
using mpstest::join;
using mpstest::more;
using mpstest::rec;
using mpstest::tempfile;

namespace {

// mpsinp and the second routine, with and without an extra, at the
// capacities given; the extra's arrays untouched past their ends.
void bothread(const std::string &path, int32_t mr, int32_t mc, int32_t mz) {
    const std::string what =
        path + " at " + std::to_string(mr) + "," + std::to_string(mc) + "," + std::to_string(mz);
    call a(mr, mc, mz), b(mr, mc, mz), n(mr, mc, mz);
    a.run(path);
    more m(b);
    b.runmore(path, &m);
    n.runmore(path, nullptr);
    // The outputs are compared before the status is looked at, so a read that fails for lack of
    // room has to fail alike in the three calls.
    expectsame(a, b, what);
    expectsame(a, n, what + " (no extra)");
    EXPECT_TRUE(m.guardsintact()) << what;
    if (a.status != 0)
        return;
    // Every row and column has its name, in order, each at most 8 bytes
    // in the fixed layout, and the names end where the set names begin.
    EXPECT_EQ(m.rownames[0], 0) << what;
    // The offsets run on through one numbering: name i takes the bytes from entry i-1 up to entry
    // i, so n names need n+1 entries. With 27 rows, rownames[27] is both the end of the last row
    // name and colnames[0]. Five set names follow, and their last offset is the total length.
    EXPECT_EQ(m.rownames[a.nrows], m.colnames[0]) << what;
    EXPECT_EQ(m.colnames[a.ncols], m.x.setnames[0]) << what;
    EXPECT_EQ(m.x.setnames[5], m.x.namelen) << what;
    for (int32_t i = 1; i <= a.nrows; ++i)
        EXPECT_LE(m.rownames[i] - m.rownames[i - 1], 8) << what << " row " << i;
    for (int32_t j = 1; j <= a.ncols; ++j)
        EXPECT_LE(m.colnames[j] - m.colnames[j - 1], 8) << what << " column " << j;
    EXPECT_EQ(m.x.line, 0) << what;

    // The sizing task: the capacities of mpssize and room for the names.
    call s(0, 0, 0);
    more z(s, -1);
    // The task has to be set before the call. With it the routine reports sizes and stores no
    // model, which is why capacities of zero are enough.
    z.x.task = MPSINP_SIZE;
    s.runmore(path, &z);
    const mpstest::sizing ms = mpstest::sizeof_(path);
    EXPECT_EQ(s.status, 0) << what;
    EXPECT_EQ(z.x.maxrows, ms.maxrows) << what;
    EXPECT_EQ(z.x.maxcols, ms.maxcols) << what;
    EXPECT_EQ(z.x.maxnz, ms.maxnz) << what;
    EXPECT_GE(z.x.namebytes, m.x.namelen) << what;
    EXPECT_EQ(s.nrows, mpstest::isent) << what; // the twenty outputs untouched
}

// The exact sizes test the tightest fit and are skipped when the file can't be sized. The two
// fixed sets run in either case, so refused files are compared too, and a file with more than
// three rows besides its objective is read with too little room at 3,3,10.
void everycapacity(const std::string &path) {
    const mpstest::sizing ms = mpstest::sizeof_(path);
    if (ms.status == 0)
        bothread(path, ms.maxrows, ms.maxcols, ms.maxnz);
    bothread(path, 3, 3, 10);
    bothread(path, 40, 40, 300);
}

} // namespace

TEST(More, BundledFilesReadAsTheRoutineReadsThem) {
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES})
        for (const std::string &path : mpstest::mpsfilesin(dir))
            everycapacity(path);
}

// Each Netlib file that the tests know; skipped with its name when the
// Netlib folder does not hold it.
class MoreNetlib : public testing::TestWithParam<mpstest::netlibfile> {};

TEST_P(MoreNetlib, ReadsAsTheRoutineReadsIt) {
    const std::string path = mpstest::netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << mpstest::netlibmissing(GetParam().name);
    everycapacity(path);
}

INSTANTIATE_TEST_SUITE_P(More, MoreNetlib, testing::ValuesIn(mpstest::netlibfiles()),
                         [](const auto &info) { return mpstest::netlibtestname(info.param); });

// Rows and columns are asked for from 1, colkind from 0. The objective COST is not among the 27
// rows; its name is set 1. Sets have fixed places, so the two that this file lacks read as empty
// names.
TEST(More, NamesOfAfiro) {
    call c(27, 32, 90);
    more m(c);
    c.runmore(std::string(MPSINP_TESTDATA) + "/afiro.mps", &m);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(m.row(1), "R09");
    EXPECT_EQ(m.row(27), "X51");
    EXPECT_EQ(m.col(1), "X01");
    EXPECT_EQ(m.col(32), "X39");
    EXPECT_EQ(m.set(0), "AFIRO");
    EXPECT_EQ(m.set(1), "COST");
    EXPECT_EQ(m.set(2), "B");
    EXPECT_EQ(m.set(3), "");
    EXPECT_EQ(m.set(4), "");
    EXPECT_EQ(m.x.sense, 1);
    EXPECT_EQ(m.x.notes, 0);
    for (int32_t j = 0; j < 32; ++j)
        EXPECT_EQ(m.colkind[j], 0);
}

namespace {

const std::string head = join({"NAME          TESTMIP", "ROWS", " N  OBJ", " L  LIM1", " G  LIM2"});

// A small file whose COLUMNS section is given.
std::string lp(std::initializer_list<std::string> columns, std::initializer_list<std::string> rest = {},
               const std::string &start = head) {
    std::string s = start + "COLUMNS\n";
    for (const std::string &l : columns)
        s += l + "\n";
    // The RHS header is written in every case, so rest begins inside that section: its lines are
    // RHS records until one opens another section, as the ranges case does with one RHS record and
    // then RANGES.
    s += "RHS\n";
    for (const std::string &l : rest)
        s += l + "\n";
    return s + "ENDATA\n";
}

// rec takes the code, two names, a value, a third name and a second value, in that order. Here
// 'INTORG' is the third name and the value before it is blank.
const std::string intorg = rec("", "MARKER", "'MARKER'", "", "'INTORG'");
const std::string intend = rec("", "MARKER", "'MARKER'", "", "'INTEND'");
// The layout most files write: the words where the value fields stand.
const std::string intorgv = "    MARKER                 'MARKER'                 'INTORG'";
const std::string intendv = "    MARKER                 'MARKER'                 'INTEND'";

struct kindcase {
    const char *name;
    std::string text;
    // cols and kinds are parallel and need equal lengths: the test checks ncols against cols alone
    // and then indexes both.
    std::vector<std::string> cols; // names of the columns, in order
    std::vector<int> kinds;        // their kind bits
    int32_t notes;                 // MPSINP_NOTE_ bits
};

class Kinds : public testing::TestWithParam<kindcase> {};

} // namespace

TEST_P(Kinds, ColumnsAndNotes) {
    const kindcase &k = GetParam();
    tempfile t(k.text);
    call a(5, 8, 40), b(5, 8, 40);
    a.run(t.path());
    more m(b);
    b.runmore(t.path(), &m);
    expectsame(a, b, k.name);
    ASSERT_EQ(b.status, 0) << b.msg();
    ASSERT_EQ(b.ncols, static_cast<int32_t>(k.cols.size()));
    for (int32_t j = 1; j <= b.ncols; ++j) {
        EXPECT_EQ(m.col(j), k.cols[j - 1]) << "column " << j;
        EXPECT_EQ(m.colkind[j - 1], k.kinds[j - 1]) << "column " << j;
    }
    EXPECT_EQ(m.x.notes, k.notes);
}

// The kinds are bits to be combined. A BV bound on a column outside the markers gives I | B | V,
// so the bound alone makes it integer; an UP bound on a marked column gives I | B.
constexpr int I = MPSINP_KIND_INTEGER, M = MPSINP_KIND_MARKER, B = MPSINP_KIND_BOUNDED,
              V = MPSINP_KIND_BINARY;

// A marker line is kept as a column named MARKER with the M bit, and the columns between the pair
// get I, in both layouts of the marker. An integer column with no bound stays plain I, as Z does
// beside Y, which has UP 4 and gets I | B. LI and UI make a column integer without markers. In the
// ranges case each note has its own cause: the row FREE, the objective's -7.5, the range of -2,
// and the range on the equality row EQ1.
INSTANTIATE_TEST_SUITE_P(
    More, Kinds,
    testing::Values(
        kindcase{"markers",
                 lp({rec("", "X", "LIM1", "1"), intorg, rec("", "Y", "LIM1", "1"), rec("", "Z", "LIM2", "1"),
                     intend, rec("", "W", "OBJ", "1")}),
                 {"X", "MARKER", "Y", "Z", "MARKER", "W"},
                 {0, M, I, I, M, 0},
                 0},
        kindcase{"markers in the value fields",
                 lp({rec("", "X", "LIM1", "1"), intorgv, rec("", "Y", "LIM1", "1"), intendv,
                     rec("", "W", "OBJ", "1")}),
                 {"X", "MARKER", "Y", "MARKER", "W"},
                 {0, M, I, M, 0},
                 0},
        kindcase{"bounds on a marked column and on others",
                 lp({intorg, rec("", "Y", "LIM1", "1"), rec("", "Z", "LIM2", "1"), intend,
                     rec("", "W", "LIM1", "1"), rec("", "U", "LIM1", "1"), rec("", "S", "LIM1", "1")},
                    {"BOUNDS", rec(" UP", "BND", "Y", "4"), rec(" BV", "BND", "W", "1"),
                     rec(" LI", "BND", "U", "2"), rec(" UI", "BND", "S", "3")}),
                 {"MARKER", "Y", "Z", "MARKER", "W", "U", "S"},
                 {M, I | B, I, M, I | B | V, I | B, I | B},
                 MPSINP_NOTE_BOUNDTYPE},
        kindcase{"BV without a value, MI, SC and a second set",
                 lp({rec("", "X", "LIM1", "1"), rec("", "Y", "LIM1", "1"), rec("", "Z", "LIM1", "1")},
                    {"BOUNDS", rec(" BV", "BND", "X"), rec(" MI", "BND", "Y"), rec(" SC", "BND", "Z", "5"),
                     rec(" UP", "OTHER", "Z", "5")}),
                 {"X", "Y", "Z"},
                 {I | B | V, B, B},
                 MPSINP_NOTE_BOUNDTYPE | MPSINP_NOTE_MIBOUND | MPSINP_NOTE_SECONDSET},
        kindcase{
            "ranges, an N row after the first, an objective RHS",
            lp({rec("", "X", "LIM1", "1", "LIM2", "1")},
               {rec("", "RHS", "OBJ", "-7.5", "LIM1", "2"), "RANGES", rec("", "RNG", "LIM1", "-2"),
                rec("", "RNG", "EQ1", "3")},
               join({"NAME          T", "ROWS", " N  OBJ", " L  LIM1", " G  LIM2", " N  FREE", " E  EQ1"})),
            {"X"},
            {0},
            MPSINP_NOTE_EXTRAN | MPSINP_NOTE_OBJRHS | MPSINP_NOTE_NEGRANGE | MPSINP_NOTE_ERANGE},
        // The SOS records are BOUNDS records of other sets.
        kindcase{"a header that opens nothing, lines after ENDATA",
                 lp({rec("", "X", "LIM1", "1")}, {"BOUNDS", rec(" UP", "BND", "X", "1"), "SOS", " S1 SOS"}) +
                     "QUADOBJ\n    X         X                1.0\n",
                 {"X"},
                 {B},
                 MPSINP_NOTE_HEADER | MPSINP_NOTE_SECONDSET | MPSINP_NOTE_AFTEREND}));

TEST(More, ObjectiveSenseInBothLayouts) {
    struct sensecase {
        std::string sense; // the lines between NAME and ROWS
        int32_t want;
    };
    // The sense may stand on the header's line or on a later one, with comment lines passed over.
    // In the last case ROWS comes at once: it is taken as the next header, not as a sense, and the
    // default of 1, minimize, holds.
    const sensecase cases[] = {
        {"OBJSENSE\n    MAX\n", -1}, {"OBJSENSE\n    MAXIMIZE\n", -1},
        {"OBJSENSE MAX\n", -1},      {"OBJSENSE    MAXIMIZE\n", -1},
        {"OBJSENSE\n    MIN\n", 1},  {"OBJSENSE\n* a comment\n  MAX\n", -1},
        {"OBJSENSE\n", 1},
    };
    for (const sensecase &k : cases) {
        const std::string text =
            "NAME          S\n" + k.sense +
            join({"ROWS", " N  OBJ", " L  LIM1", "COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), "RHS",
                  rec("", "RHS", "LIM1", "4"), "ENDATA"});
        tempfile t(text);
        call a(5, 5, 20), b(5, 5, 20);
        more m(b);
        b.runmore(t.path(), &m);
        EXPECT_EQ(b.status, 0) << k.sense << b.msg();
        EXPECT_EQ(m.x.sense, k.want) << k.sense;
        EXPECT_EQ(b.ncols, 1) << k.sense;
        EXPECT_EQ(b.val(1), 1.0) << k.sense;
        // mpsinp refuses it, as it always did.
        a.run(t.path());
        EXPECT_EQ(a.status, -1) << k.sense;
        EXPECT_EQ(a.msg(), "FATAL : ROWS NOT FOUND") << k.sense;
    }
    tempfile bad("NAME          S\nOBJSENSE\n    UP\nROWS\n N  OBJ\nCOLUMNS\nRHS\nENDATA\n");
    call b(5, 5, 20);
    more m(b);
    b.runmore(bad.path(), &m);
    EXPECT_EQ(b.status, -1);
    EXPECT_EQ(b.msg(), "Wrong objective sense in OBJSENSE");
    // The line blamed is that of the word UP, the third, not that of the OBJSENSE header on the
    // second.
    EXPECT_EQ(m.x.line, 3);
}

TEST(More, LineNumbersOfFailuresAndWarnings) {
    struct linecase {
        const char *name;
        std::string text;
        int32_t mr, mc, mz;
        int32_t status;
        // Lines count from 1, comments included, and 0 means none. A failure sets line; a warning
        // sets warnline and leaves the status 0.
        int64_t line, warnline;
    };
    const std::string cols =
        join({"COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "Y", "LIM1", "1")});
    const std::string top = join({"* comment", "NAME          L", "ROWS", " N  OBJ", " L  LIM1"});
    const linecase cases[] = {
        {"no NAME", "ROWS\n", 5, 5, 20, -1, 1, 0},
        {"too many rows", top + " L  LIM2\n", 1, 5, 20, -1, 6, 0},
        {"too many columns", top + cols + "RHS\nENDATA\n", 5, 1, 20, -1, 8, 0},
        {"the file ends", top + cols, 5, 5, 20, -1, 8, 0},
        {"bad bounds", top + cols + join({"RHS", "BOUNDS", rec(" UP", "B", "X", "-1"), "ENDATA"}), 5, 5, 20,
         -1, 12, 0},
        {"a quadratic warning",
         top + cols +
             join({"RHS", "QUADOBJ", rec("", "X", "X", "1"), rec("", "X", "Q", "1"), rec("", "X", "R", "1"),
                   "ENDATA"}),
         5, 5, 20, 0, 0, 12},
        {"a column order failure",
         top + cols +
             join({"RHS", "QUADOBJ", rec("", "Y", "Y", "1"), rec("", "X", "Y", "1"), rec("", "Y", "Y", "2"),
                   "ENDATA"}),
         5, 5, 20, -1, 12, 0},
    };
    for (const linecase &k : cases) {
        tempfile t(k.text);
        call a(k.mr, k.mc, k.mz), b(k.mr, k.mc, k.mz);
        a.run(t.path());
        more m(b);
        b.runmore(t.path(), &m);
        expectsame(a, b, k.name);
        EXPECT_EQ(b.status, k.status) << k.name << ": " << b.msg();
        EXPECT_EQ(m.x.line, k.line) << k.name;
        EXPECT_EQ(m.x.warnline, k.warnline) << k.name;
    }
    // A file that can't be opened has no line.
    call b(5, 5, 20);
    more m(b);
    b.runmore("/nonexistent/file.mps", &m);
    EXPECT_EQ(b.status, -1);
    EXPECT_EQ(m.x.line, 0);
}

// DEV is both row 3 and column 4, the column having taken the name of its row, so a name can stand
// in both tables. The column's colkind, at index 3, has no bits set.
TEST(More, FColumnsTakeTheirRowsNames) {
    call c(5, 5, 40);
    more m(c);
    c.runmore(std::string(MPSINP_TESTDATA) + "/qp_small.mps", &m);
    ASSERT_EQ(c.status, 0) << c.msg();
    ASSERT_EQ(c.ncols, 4);
    EXPECT_EQ(m.col(3), "Z");
    EXPECT_EQ(m.col(4), "DEV");
    EXPECT_EQ(m.row(3), "DEV");
    EXPECT_EQ(m.set(1), "OBJ");
    EXPECT_EQ(m.set(2), "RHS");
    EXPECT_EQ(m.set(4), "BND");
    EXPECT_EQ(m.colkind[3], 0);
}

TEST(More, NamesThatDoNotFit) {
    const std::string path = std::string(MPSINP_TESTDATA) + "/afiro.mps";
    call full(27, 32, 90);
    more all(full);
    full.runmore(path, &all);
    ASSERT_EQ(full.status, 0);
    // The length needed comes from the full read, so the last two capacities sit on either side of
    // the limit: one byte short, and exact.
    for (int64_t cap : {int64_t{0}, int64_t{10}, all.x.namelen - 1, all.x.namelen}) {
        call c(27, 32, 90);
        more m(c, cap);
        c.runmore(path, &m);
        expectsame(full, c, "namecap " + std::to_string(cap));
        // The full length is reported whatever the room, so a caller can reserve that much and
        // call again.
        EXPECT_EQ(m.x.namelen, all.x.namelen);
        EXPECT_TRUE(m.guardsintact()) << cap;
        // An exact fit sets no note. The loop below needs true offsets past the capacity too, as
        // they tell which names were stored: with room for 10 bytes, names of three bytes end at
        // 3, 6 and 9 and fit, while one ending at 12 does not.
        EXPECT_EQ((m.x.notes & MPSINP_NOTE_NAMESROOM) != 0, cap < all.x.namelen) << cap;
        // What fits is stored, whole names only.
        for (int32_t i = 1; i <= 27 && m.rownames[i] <= cap; ++i)
            EXPECT_EQ(m.row(i), all.row(i));
    }
}

TEST(More, AnExtraOfAnOlderSizeIsWrittenOnlyAsFarAsItGoes) {
    const std::string path = std::string(MPSINP_TESTDATA) + "/afiro.mps";
    call c(27, 32, 90);
    more m(c);
    const std::size_t upto = offsetof(mpsinp_extra, colkind);
    // The size tells the routine how much of the struct its caller knows. Ending it at colkind
    // still leaves the names to be delivered, but cuts off colkind and what follows it.
    m.x.size = static_cast<int32_t>(upto);
    // The bytes from the cut to the end of the struct are copied before the call and compared
    // after it, so a changed byte in any later field shows.
    std::vector<unsigned char> before(reinterpret_cast<unsigned char *>(&m.x) + upto,
                                      reinterpret_cast<unsigned char *>(&m.x + 1));
    c.runmore(path, &m);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(m.col(1), "X01");
    const std::vector<unsigned char> after(reinterpret_cast<unsigned char *>(&m.x) + upto,
                                           reinterpret_cast<unsigned char *>(&m.x + 1));
    EXPECT_EQ(before, after);
    EXPECT_EQ(m.colkind[0], -99); // not the caller's to know of
}

// The second routine keeps its promises where mpsinp does: each of its
// reservations failing gives status -2 and every block back, and a call,
// free format and names included, runs on a thread with a 32 KiB stack.
TEST(More, EachReservationFailingAndASmallStack) {
    const std::string path = std::string(MPSINP_TESTDATA) + "/afiro.mps";
    // The routine makes at least eleven reservations on this file, and failat, counted from 1,
    // fails them in turn. Each pass expects -2, so fewer reservations would make the last passes
    // fail, and further ones would go untested.
    for (int failat = 1; failat <= 11; ++failat) {
        mpstest::tracker tr;
        tr.failat = failat;
        const mps::alloc h = tr.hooks();
        call c(27, 32, 90);
        more m(c);
        c.runmore(path, &m, &h);
        EXPECT_EQ(c.status, -2) << failat;
        EXPECT_EQ(c.msg(), "Memory allocation") << failat;
        EXPECT_TRUE(tr.live.empty()) << failat;
        EXPECT_FALSE(tr.strayrelease) << failat;
        EXPECT_EQ(c.nrows, mpstest::isent) << failat;
    }

    // Names longer than eight bytes can't stand in the fixed fields, so this file needs the free
    // layout, which MPSINP_AUTO has to find out for itself.
    tempfile free(
        "NAME a_problem_name\nROWS\n N obj\n L a_row_longer_than_8\nCOLUMNS\n"
        " a_column_longer_than_8 a_row_longer_than_8 1 obj 2\nRHS\n a_row_longer_than_8 4\nENDATA\n");
    for (const std::string &p : {path, free.path()}) {
        call onmain(30, 40, 100), onsmall(30, 40, 100);
        more mm(onmain), ms(onsmall);
        mm.x.format = ms.x.format = MPSINP_AUTO;
        onmain.runmore(p, &mm);
        ASSERT_EQ(onmain.status, 0) << onmain.msg();
        // The lambda holds references to locals of this loop, so the call has to be finished when
        // onsmallstack returns.
        ASSERT_TRUE(mpstest::onsmallstack([&] { onsmall.runmore(p, &ms); }));
        expectsame(onmain, onsmall, p);
        EXPECT_EQ(ms.col(1), mm.col(1));
        EXPECT_EQ(ms.x.formatread, mm.x.formatread);
    }
}
