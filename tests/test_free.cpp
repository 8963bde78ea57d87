// Free-format MPS through the second reading routine: every bundled and
// Netlib file rewritten in free form reads to the model of the fixed file;
// the field-count rules, long names and numbers, tabs and the automatic
// choice of the layout over small files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "input/freecut.h"
#include "support.h"

using mpstest::call;
using mpstest::join;
using mpstest::more;
using mpstest::tempfile;

namespace {

std::string trimright(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string field(const std::string &line, std::size_t from, std::size_t width) {
    return from < line.size() ? line.substr(from, width) : std::string();
}

// A fixed-column file in free form: the fields of each data record apart
// by blanks and tabs of varied widths, every name made longer than 8
// characters (its trailing blanks left out, a blank inside it turned into
// "~", then "_name_of_the_file" after it), and values without an exponent
// written with more digits than a fixed field holds.
class freeform {
  public:
    explicit freeform(bool lengthen) : lengthen_(lengthen) {}

    std::string operator()(const std::string &fixed) {
        std::string out, section;
        std::size_t at = 0;
        while (at < fixed.size()) {
            std::size_t nl = fixed.find('\n', at);
            std::string line = fixed.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            at = nl == std::string::npos ? fixed.size() : nl + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '*' || trimright(line).empty()) {
                out += line + "\n";
                continue;
            }
            if (line[0] != ' ') {
                section = line.substr(0, 3);
                out += section == "NAM" ? "NAME " + name(field(line, 14, 8)) + "\n" : trimright(line) + "\n";
                continue;
            }
            out += record(section, line) + "\n";
        }
        return out;
    }

  private:
    bool lengthen_;
    int k_ = 0;

    std::string gap() {
        static const char *const gaps[] = {" ", "  ", "\t", " \t ", "     ", "\t\t"};
        return gaps[k_++ % 6];
    }
    std::string name(const std::string &fixed) {
        std::string n = trimright(fixed);
        for (char &ch : n)
            if (ch == ' ')
                ch = '~';
        return lengthen_ ? n + "_name_of_the_file" : n;
    }
    std::string value(const std::string &fixed) {
        std::string v;
        for (char ch : fixed)
            if (ch != ' ')
                v += ch;
        if (v.find_first_of("EeDdQq+-", 1) == std::string::npos && v.find('.') != std::string::npos)
            v += "000000000000000000";
        return v;
    }
    std::string record(const std::string &section, const std::string &line) {
        const std::string code = trimright(field(line, 1, 2)), n1 = field(line, 4, 8),
                          n2 = field(line, 14, 8), v1 = field(line, 24, 12), n3 = field(line, 39, 8),
                          v2 = field(line, 49, 12);
        const bool has3 = !trimright(n3).empty();
        std::string s = " " + gap();
        if (section == "ROW")
            return s + code + gap() + name(n1);
        if (section == "COL" || section == "QUA") {
            if (trimright(n2) == "'MARKER'")
                return s + name(n1) + gap() + "'MARKER'" + gap() + trimright(n3);
            s += name(n1) + gap() + name(n2) + gap() + value(v1);
            return has3 ? s + gap() + name(n3) + gap() + value(v2) : s;
        }
        if (section == "BOU") {
            s += code + gap();
            if (!trimright(n1).empty())
                s += name(n1) + gap();
            s += name(n2);
            const bool novalue = code == "FR" || code == "MI" || code == "PL";
            if (!novalue && !trimright(v1).empty())
                s += gap() + value(v1);
            return s;
        }
        // RHS, RANGES: the set name only where the file gives one.
        if (!trimright(n1).empty())
            s += name(n1) + gap();
        s += name(n2) + gap() + value(v1);
        return has3 ? s + gap() + name(n3) + gap() + value(v2) : s;
    }
};

// What the sizing task gives for the file in the layout given.
struct sizes {
    int32_t maxrows = 0, maxcols = 0, maxnz = 0;
    int64_t names = 0;
};

sizes sizedwith(const std::string &path, int32_t format) {
    const mpstest::sizetask t(path, format);
    EXPECT_EQ(t.s.status, 0) << path << ": " << t.s.msg();
    return {t.z.x.maxrows, t.z.x.maxcols, t.z.x.maxnz, t.z.x.namebytes};
}

// The same model: every count and array of the two readings.
void expectsamemodel(const call &a, const call &b, const std::string &what) {
    EXPECT_EQ(a.status, b.status) << what << ": " << b.msg();
    EXPECT_EQ(a.nrows, b.nrows) << what;
    EXPECT_EQ(a.ncols, b.ncols) << what;
    EXPECT_EQ(a.nnz, b.nnz) << what;
    EXPECT_EQ(a.nqnz, b.nqnz) << what;
    EXPECT_EQ(a.rowind, b.rowind) << what;
    EXPECT_EQ(a.values, b.values) << what;
    EXPECT_EQ(a.rhs, b.rhs) << what;
    EXPECT_EQ(a.lower, b.lower) << what;
    EXPECT_EQ(a.upper, b.upper) << what;
    EXPECT_EQ(a.cost, b.cost) << what;
    EXPECT_EQ(a.colcount, b.colcount) << what;
    EXPECT_EQ(a.qcolcount, b.qcolcount) << what;
}

// The same names of the rows and columns in the two extras, up to the
// first that differs.
void expectsamenames(const more &a, const more &b, int32_t nrows, int32_t ncols, const std::string &what) {
    for (int32_t i = 1; i <= nrows; ++i)
        ASSERT_EQ(b.row(i), a.row(i)) << what << " row " << i;
    for (int32_t j = 1; j <= ncols; ++j)
        ASSERT_EQ(b.col(j), a.col(j)) << what << " column " << j;
}

// The fixed file at path and its free form, each read with its own sizing
// (free format, and the automatic choice), to the same model; with names
// as long as the fixed file's, the names are the same too.
void fixedandfree(const std::string &path, bool lengthen) {
    tempfile t(freeform(lengthen)(mpstest::slurpfile(path)));
    const sizes fk = sizedwith(path, MPSINP_FIXED);
    call a(fk.maxrows, fk.maxcols, fk.maxnz);
    more ma(a, fk.names);
    a.runmore(path, &ma);
    ASSERT_EQ(a.status, 0) << path << ": " << a.msg();
    for (int32_t format : {MPSINP_FREE, MPSINP_AUTO}) {
        const std::string what =
            path + (format == MPSINP_FREE ? " free" : " auto") + (lengthen ? ", long names" : "");
        const sizes k = sizedwith(t.path(), format);
        EXPECT_EQ(k.maxrows, fk.maxrows) << what;
        EXPECT_EQ(k.maxcols, fk.maxcols) << what;
        call b(fk.maxrows, fk.maxcols, fk.maxnz);
        more mb(b, k.names);
        mb.x.format = format;
        b.runmore(t.path(), &mb);
        expectsamemodel(a, b, what);
        EXPECT_EQ(mb.x.formatread, MPSINP_FREE) << what;
        EXPECT_TRUE(mb.guardsintact()) << what;
        if (b.status != 0 || lengthen)
            continue;
        expectsamenames(ma, mb, b.nrows, b.ncols, what);
    }
}

} // namespace

TEST(Free, BundledFilesInFreeFormReadToTheFixedModel) {
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES})
        for (const std::string &path : mpstest::mpsfilesin(dir))
            for (bool lengthen : {false, true})
                fixedandfree(path, lengthen);
}

class FreeNetlib : public testing::TestWithParam<mpstest::netlibfile> {};

TEST_P(FreeNetlib, InFreeFormReadsToTheFixedModel) {
    const std::string path = mpstest::netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << mpstest::netlibmissing(GetParam().name);
    for (bool lengthen : {false, true})
        fixedandfree(path, lengthen);
}

namespace {

// The free form with comment lines between the records, and data lines
// long enough for each way of splitting a line: runs of blanks and tabs
// after a line's first character, and trailing blanks, of up to 300.
std::string stressed(const std::string &free) {
    std::string out;
    std::size_t at = 0;
    for (int k = 0; at < free.size(); ++k) {
        const std::size_t nl = free.find('\n', at);
        std::string line = free.substr(at, nl - at);
        at = nl + 1;
        if (k % 7 == 3)
            out += "* a comment line between the records\n";
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (k % 10 == 2)
                line.insert(1, std::string(70, ' '));
            else if (k % 10 == 5)
                line += std::string(300, ' ');
            else if (k % 10 == 8)
                line.insert(1, std::string(150, '\t'));
        }
        out += line + "\n";
    }
    return out;
}

// A free-format file read with row and column capacities of 32767 (nothing
// warmed ahead) and 32768 (every section warmed: the look-ahead splits the
// lines ahead of the reader, which cuts them from what it kept): the same
// model and the same names. The file runs through the read buffer many
// times over, with lines moved to its front and lines across its end.
void warmedornot(const std::string &path, bool lengthen) {
    tempfile t(stressed(freeform(lengthen)(mpstest::slurpfile(path))));
    const sizes k = sizedwith(t.path(), MPSINP_FREE);
    ASSERT_LT(k.maxrows, 32767) << path;
    ASSERT_LT(k.maxcols, 32767) << path;
    call a(32767, 32767, k.maxnz), b(32768, 32768, k.maxnz);
    more ma(a, k.names), mb(b, k.names);
    ma.x.format = mb.x.format = MPSINP_FREE;
    a.runmore(t.path(), &ma);
    b.runmore(t.path(), &mb);
    ASSERT_EQ(a.status, 0) << path << ": " << a.msg();
    ASSERT_EQ(b.status, 0) << path << ": " << b.msg();
    EXPECT_EQ(a.message, b.message) << path;
    ASSERT_EQ(a.nrows, b.nrows) << path;
    ASSERT_EQ(a.ncols, b.ncols) << path;
    ASSERT_EQ(a.nnz, b.nnz) << path;
    ASSERT_EQ(a.nqnz, b.nqnz) << path;
    // What the calls wrote: the arrays' lengths follow the capacities.
    auto same = [&](const auto &x, const auto &y, int64_t n, const char *what) {
        EXPECT_TRUE(std::equal(x.begin(), x.begin() + n, y.begin())) << path << ": " << what;
    };
    same(a.rowind, b.rowind, a.nnz + a.nqnz, "rowind");
    same(a.values, b.values, a.nnz + a.nqnz, "values");
    same(a.colcount, b.colcount, a.ncols, "colcount");
    same(a.qcolcount, b.qcolcount, a.ncols + 1, "qcolcount");
    same(a.rhs, b.rhs, a.nrows, "rhs");
    same(a.lower, b.lower, a.ncols + a.nrows, "lower");
    same(a.upper, b.upper, a.ncols + a.nrows, "upper");
    same(a.cost, b.cost, a.ncols, "cost");
    expectsamenames(ma, mb, b.nrows, b.ncols, path);
}

} // namespace

TEST_P(FreeNetlib, ReadsTheSameWarmedOrNot) {
    const std::string path = mpstest::netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << mpstest::netlibmissing(GetParam().name);
    for (bool lengthen : {false, true})
        warmedornot(path, lengthen);
}

TEST(Free, BundledFilesReadTheSameWarmedOrNot) {
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES})
        for (const std::string &path : mpstest::mpsfilesin(dir))
            for (bool lengthen : {false, true})
                warmedornot(path, lengthen);
}

INSTANTIATE_TEST_SUITE_P(Free, FreeNetlib, testing::ValuesIn(mpstest::netlibfiles()),
                         [](const auto &info) { return mpstest::netlibtestname(info.param); });

namespace {

// A small free-format file: NAME, ROWS N OBJ, L LIM1, G LIM2, the columns
// given, then the rest up to ENDATA.
std::string freefile(const std::string &columns, const std::string &rest = "") {
    return "NAME free\nROWS\n N OBJ\n L LIM1\n G LIM2\nCOLUMNS\n" + columns + "RHS\n" + rest + "ENDATA\n";
}

struct freecase {
    const char *name;
    std::string text;
    int32_t status;
    const char *message; // the message's start
    int64_t line;        // of the failure
    // For a file that reads: the first column's bounds, LIM1's right-hand
    // side, and the number of matrix entries.
    double lo, up, rhs1;
    int32_t nnz;
};

class FreeCases : public testing::TestWithParam<freecase> {};

} // namespace

TEST_P(FreeCases, ReadAsTheFieldCountsSay) {
    const freecase &k = GetParam();
    tempfile t(k.text);
    call c(5, 5, 20);
    more m(c);
    m.x.format = MPSINP_FREE;
    c.runmore(t.path(), &m);
    EXPECT_EQ(c.status, k.status) << c.msg();
    EXPECT_EQ(c.msg().substr(0, std::string(k.message).size()), k.message);
    EXPECT_EQ(m.x.line, k.line);
    if (c.status != 0)
        return;
    EXPECT_EQ(c.lo(1), k.lo);
    EXPECT_EQ(c.up(1), k.up);
    EXPECT_EQ(c.rhs[0], k.rhs1);
    EXPECT_EQ(c.nnz, k.nnz);
}

const std::string x1 = " X1 LIM1 1 LIM2 2\n";
const std::string long255(255, 'n'), long256(256, 'n');

INSTANTIATE_TEST_SUITE_P(
    Free, FreeCases,
    testing::Values(
        freecase{"rhs without a set name", freefile(x1, " LIM1 4\n"), 0, "", 0, 0, 1e30, 4, 2},
        freecase{"rhs with a set name", freefile(x1, " RHS LIM1 4\n"), 0, "", 0, 0, 1e30, 4, 2},
        freecase{"rhs, two pairs, no set", freefile(x1, " LIM2 3 LIM1 4\n"), 0, "", 0, 0, 1e30, 4, 2},
        freecase{"rhs, two pairs and a set", freefile(x1, " RHS LIM2 3 LIM1 4\n"), 0, "", 0, 0, 1e30, 4, 2},
        freecase{"bound without a set", freefile(x1, "BOUNDS\n UP X1 7\n"), 0, "", 0, 0, 7, 0, 2},
        freecase{"bound with a set", freefile(x1, "BOUNDS\n UP BND X1 7\n"), 0, "", 0, 0, 7, 0, 2},
        freecase{"FR without a value or set", freefile(x1, "BOUNDS\n FR X1\n"), 0, "", 0, -1e30, 1e30, 0, 2},
        freecase{"FR with a set", freefile(x1, "BOUNDS\n FR BND X1\n"), 0, "", 0, -1e30, 1e30, 0, 2},
        freecase{"MI with a set and a value", freefile(x1, "BOUNDS\n MI BND X1 5\n"), 0, "", 0, -1e30, 0, 0,
                 2},
        freecase{"BV without a value", freefile(x1, "BOUNDS\n BV X1\n"), 0, "", 0, 0, 0, 0, 2},
        freecase{"BV with a value", freefile(x1, "BOUNDS\n BV X1 1\n"), 0, "", 0, 0, 1, 0, 2},
        freecase{"BV with a set, no value", freefile(x1, "BOUNDS\n BV BND X1\n"), 0, "", 0, 0, 0, 0, 2},
        freecase{"tabs between fields", freefile("\tX1\tLIM1\t1\t\tLIM2  \t2\n", "\tLIM1\t4\n"), 0, "", 0, 0,
                 1e30, 4, 2},
        freecase{"a long number", freefile(" X1 LIM1 1.00000000000000000000000000000000000001e0\n"), 0, "", 0,
                 0, 1e30, 0, 1},
        freecase{"names of 255 characters",
                 "NAME free\nROWS\n N OBJ\n L " + long255 + "\nCOLUMNS\n " + long255 + " " + long255 +
                     " 1\nRHS\n " + long255 + " 4\nBOUNDS\n UP " + long255 + " 3\nENDATA\n",
                 0, "", 0, 0, 3, 4, 1},
        freecase{"a name of 256 characters",
                 "NAME free\nROWS\n N OBJ\n L " + long256 + "\nCOLUMNS\nRHS\nENDATA\n", -1,
                 "Name longer than 255 characters", 4, 0, 0, 0, 0},
        freecase{"no number where one must stand", freefile(" X1 LIM1 one\n"), -1,
                 "Not a number where a number must stand", 7, 0, 0, 0, 0},
        freecase{"four fields in COLUMNS", freefile(" X1 LIM1 1 LIM2\n"), -1, "Wrong number of fields", 7, 0,
                 0, 0, 0},
        freecase{"one field in ROWS", "NAME free\nROWS\n N\n", -1, "Wrong number of fields", 3, 0, 0, 0, 0},
        freecase{"UP without a value", freefile(x1, "BOUNDS\n UP X1\n"), -1, "Wrong number of fields", 10, 0,
                 0, 0, 0}));

TEST(Free, LongNamesNeedTheNameStorage) {
    const std::string text = "NAME free\nROWS\n N OBJ\n L a_row_name_longer_than_8\nCOLUMNS\n"
                             " X a_row_name_longer_than_8 1\nRHS\nENDATA\n";
    tempfile t(text);
    call c(5, 5, 20);
    more m(c, -1); // no names wanted
    m.x.format = MPSINP_FREE;
    c.runmore(t.path(), &m);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.msg(), "Names longer than 8 characters need the name storage");
    call d(5, 5, 20);
    more n(d);
    n.x.format = MPSINP_FREE;
    d.runmore(t.path(), &n);
    EXPECT_EQ(d.status, 0) << d.msg();
    EXPECT_EQ(d.nnz, 1);
    EXPECT_EQ(n.row(1), "a_row_name_longer_than_8");
}

TEST(Free, TheAutomaticChoice) {
    struct autocase {
        const char *name;
        std::string text;
        int32_t format; // read
        int32_t nnz;
    };
    const std::string head =
        join({"NAME          AUTO", "ROWS", " N  OBJ", " L  ROW ONE", " G  ROW TWO", "COLUMNS"});
    const autocase cases[] = {
        // Names with blanks inside, in their fixed fields: fixed.
        {"fixed with blanks in names",
         head + join({mpstest::rec("", "COL A", "ROW ONE", "1", "ROW TWO", "2"), "RHS",
                      mpstest::rec("", "RHS", "ROW ONE", "4"), "ENDATA"}),
         MPSINP_FIXED, 2},
        {"FREE on the NAME line",
         "NAME X FREE\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n    C1        R1        1\nRHS\nENDATA\n", MPSINP_FREE,
         1},
        {"a small free file, names up to 14 characters",
         join({"NAME small", "ROWS", " N obj", " L constraint_1", " G constraint_2", "COLUMNS",
               " x_variable_one constraint_1 1 constraint_2 1", " x_variable_two constraint_1 1", "RHS",
               " rhs constraint_1 4 constraint_2 1", "BOUNDS", " UP bnd x_variable_one 4", "ENDATA"}),
         MPSINP_FREE, 3},
        {"fields apart by single blanks",
         "NAME t\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n    C1 R1 1\nRHS\nENDATA\n", MPSINP_FREE, 1},
        {"a marker line in fixed columns",
         head + join({mpstest::rec("", "MARKER", "'MARKER'", "", "'INTORG'"),
                      mpstest::rec("", "COL A", "ROW ONE", "1"),
                      mpstest::rec("", "MARKER", "'MARKER'", "", "'INTEND'"), "RHS", "ENDATA"}),
         MPSINP_FIXED, 1},
    };
    for (const autocase &k : cases) {
        tempfile t(k.text);
        call c(5, 5, 20);
        more m(c);
        m.x.format = MPSINP_AUTO;
        c.runmore(t.path(), &m);
        EXPECT_EQ(c.status, 0) << k.name << ": " << c.msg();
        EXPECT_EQ(m.x.formatread, k.format) << k.name;
        EXPECT_EQ(c.nnz, k.nnz) << k.name;
    }
}

TEST(Free, ALineOfAnyLength) {
    // Fields far apart, across the end of the read buffer and of the first
    // read: the blanks between them are no part of any field.
    for (std::size_t blanks :
         {std::size_t{10}, std::size_t{20000}, std::size_t{70000}, std::size_t{300000}}) {
        const std::string gap(blanks, ' ');
        tempfile t("NAME t\nROWS\n N OBJ\n L LIM1\nCOLUMNS\n X1" + gap + "LIM1" + gap + "2.5" + gap + "OBJ" +
                   gap + "1\nRHS\n LIM1" + gap + "4\nENDATA\n");
        call c(5, 5, 20);
        more m(c);
        m.x.format = MPSINP_FREE;
        c.runmore(t.path(), &m);
        ASSERT_EQ(c.status, 0) << blanks << ": " << c.msg();
        EXPECT_EQ(c.val(1), 2.5);
        EXPECT_EQ(c.cost[0], 1.0);
        EXPECT_EQ(c.rhs[0], 4.0);
    }
    // A field longer than the buffer holds is refused, with its line.
    tempfile t("NAME t\nROWS\n N OBJ\n L LIM1\nCOLUMNS\n X1 LIM1 1" + std::string(100000, '0') +
               "\nRHS\nENDATA\n");
    call c(5, 5, 20);
    more m(c);
    m.x.format = MPSINP_FREE;
    c.runmore(t.path(), &m);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.msg(), "Free-format line too long");
    EXPECT_EQ(m.x.line, 6);
}

namespace {

// A free-format file with tables large enough to be sealed, every name
// longer than 8 characters: column j has its entry in row r(j) with the
// value j, an RHS for every third row, an UP bound for every fifth column.
constexpr int32_t largen = 40000;
int32_t rowof(int32_t j) { return static_cast<int32_t>((static_cast<int64_t>(j) * 7919) % largen) + 1; }

std::string largefree() {
    std::string s = "NAME large_wide_tables\nROWS\n N the_objective_row\n";
    auto row = [](int32_t i) { return "a_row_with_a_long_name_" + std::to_string(i); };
    auto col = [](int32_t j) { return "a_column_with_a_long_name_" + std::to_string(j); };
    for (int32_t i = 1; i <= largen; ++i)
        s += " L " + row(i) + "\n";
    s += "COLUMNS\n";
    for (int32_t j = 1; j <= largen; ++j)
        s += " " + col(j) + " " + row(rowof(j)) + " " + std::to_string(j) + " the_objective_row 1\n";
    s += "RHS\n";
    for (int32_t i = 1; i <= largen; i += 3)
        s += " rhs " + row(i) + " " + std::to_string(i) + "\n";
    s += "BOUNDS\n";
    for (int32_t j = 1; j <= largen; j += 5)
        s += " UP bnd " + col(j) + " " + std::to_string(2 * j) + "\n";
    return s + "ENDATA\n";
}

} // namespace

TEST(Free, LargeTablesOfLongNames) {
    tempfile t(largefree());
    const sizes k = sizedwith(t.path(), MPSINP_FREE);
    ASSERT_EQ(k.maxrows, largen);
    call c(k.maxrows, k.maxcols, k.maxnz);
    more m(c, k.names);
    m.x.format = MPSINP_FREE;
    c.runmore(t.path(), &m);
    ASSERT_EQ(c.status, 0) << c.msg();
    ASSERT_EQ(c.ncols, largen);
    ASSERT_EQ(c.nnz, largen);
    for (int32_t j = 1; j <= largen; ++j) {
        ASSERT_EQ(c.ri(j), rowof(j)) << j;
        ASSERT_EQ(c.val(j), j) << j;
        ASSERT_EQ(c.cost[static_cast<std::size_t>(j - 1)], 1.0) << j;
        ASSERT_EQ(c.up(j), (j - 1) % 5 == 0 ? 2.0 * j : 1.0e30) << j;
    }
    for (int32_t i = 1; i <= largen; ++i)
        ASSERT_EQ(c.rhs[static_cast<std::size_t>(i - 1)], (i - 1) % 3 == 0 ? i : 0.0) << i;
    EXPECT_EQ(m.row(largen), "a_row_with_a_long_name_" + std::to_string(largen));

    // The arenas of the two sealed tables are reserved through the call's
    // reservation, after the ten tables and the read buffer: each one
    // failing gives status -2 and every block back.
    for (int failat = 12; failat <= 15; ++failat) {
        mpstest::tracker tr;
        tr.failat = failat;
        const mps::alloc h = tr.hooks();
        call d(k.maxrows, k.maxcols, k.maxnz);
        more md(d, k.names);
        md.x.format = MPSINP_FREE;
        d.runmore(t.path(), &md, &h);
        EXPECT_EQ(d.status, -2) << failat;
        EXPECT_EQ(d.msg(), "Memory allocation") << failat;
        EXPECT_TRUE(tr.live.empty()) << failat;
        EXPECT_FALSE(tr.strayrelease) << failat;
        EXPECT_EQ(tr.reserved, failat) << failat;
    }
}

// A line is split by a path of its own for up to 64 bytes and for up to
// 256 where the bytes after it can be read, and word by word otherwise:
// each path hands over what the word-by-word one does, for lines with more
// fields than a data record takes too, and a header its second field (its
// name, whatever follows it).
TEST(FreeCutter, EverySplitGivesTheSameFields) {
    auto text = [](mps::name n) { return std::string(n.at, static_cast<std::size_t>(n.len)); };
    for (std::size_t pad : {0, 40, 120, 300}) {
        for (int nwords = 1; nwords <= 9; ++nwords) {
            for (bool header : {true, false}) {
                std::string line = header ? "HEAD" : " COL";
                line += std::string(pad, ' ');
                for (int w = 1; w < nwords; ++w)
                    line +=
                        (w % 2 ? "\t" : "  ") + (w % 2 ? "r" + std::to_string(w) : std::to_string(w) + ".5");
                std::vector<unsigned char> buf(line.size() + 512, 0xbe);
                std::memcpy(buf.data(), line.data(), line.size());
                const std::string what =
                    "pad " + std::to_string(pad) + ", " + std::to_string(nwords) + " words";
                mps::record got{}, want{};
                const mps::freecut a =
                    mps::cutfree(buf.data(), line.size(), got, mps::freelayout::columns, true);
                const mps::freecut b =
                    mps::cutfree(buf.data(), line.size(), want, mps::freelayout::columns, false);
                ASSERT_EQ(a, b) << what;
                EXPECT_EQ(a, header || nwords == 3 || nwords == 5 ? mps::freerecord : mps::freefields)
                    << what;
                if (a != mps::freerecord)
                    continue;
                EXPECT_EQ(text(got.field2), text(want.field2)) << what;
                EXPECT_EQ(text(got.field3), text(want.field3)) << what;
                EXPECT_EQ(text(got.field5), text(want.field5)) << what;
                EXPECT_EQ(got.value1, want.value1) << what;
                EXPECT_EQ(got.value2, want.value2) << what;
                if (header) {
                    EXPECT_EQ(text(got.field2), nwords > 1 ? "r1" : "") << what;
                }
            }
        }
    }
}
