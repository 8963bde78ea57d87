// test_hpp_model.cpp - the C++ layer gives the problem as the file means
// it: names, marker columns left out of every array (the quadratic part
// renumbered), integer columns and their default bounds, the objective
// sense in both OBJSENSE layouts, the objective constant, the notes and the
// line of a failure, each over small files whose models are known.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "mpsinp.hpp"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// One record in the fixed columns: field 1 in 2-3, field 2 in 5-12, field 3
// in 15-22, a value ending in 36, field 5 in 40-47, a value ending in 61.
std::string rec(std::string f1, std::string f2, std::string f3 = "", std::string v1 = "", std::string f5 = "",
                std::string v2 = "") {
    auto pad = [](std::string s, std::size_t n) { return s.append(n > s.size() ? n - s.size() : 0, ' '); };
    auto right = [](const std::string &s, std::size_t n) {
        return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
    };
    std::string s = " " + pad(f1, 2) + " " + pad(f2, 8) + "  " + pad(f3, 8) + "  " + right(v1, 12);
    if (!f5.empty() || !v2.empty())
        s += "   " + pad(f5, 8) + "  " + right(v2, 12);
    s.erase(s.find_last_not_of(' ') + 1);
    return s + "\n";
}

std::vector<std::string> names(const mpsio::problem &p, bool rows) {
    std::vector<std::string> v;
    for (int32_t k = 0; k < (rows ? p.nrows : p.ncols); ++k)
        v.emplace_back(rows ? p.rowname(static_cast<std::size_t>(k))
                            : p.colname(static_cast<std::size_t>(k)));
    return v;
}

// A file and the model it holds, as other solvers' readers give it.
struct modelcase {
    const char *name;
    std::string text;
    std::vector<std::string> rows, cols;
    std::vector<int8_t> integrality;
    std::vector<double> lower, upper; // column bounds
    std::vector<double> keepupper;    // the column upper bounds with intbounds::keep
    std::vector<double> cost;
    std::vector<int32_t> rowind; // matrix rows, then quadratic columns
    std::vector<double> values;
    std::vector<int32_t> colcount, qcolcount;
    int32_t markers, sense;
    double objconstant;
    int32_t notes;
    const char *setnames[5]; // problem, objective, RHS, RANGES, BOUNDS
};

const std::string markerorg = rec("", "MARKER", "'MARKER'", "", "'INTORG'");
const std::string markerend = rec("", "MARKER", "'MARKER'", "", "'INTEND'");

const modelcase modelcases[] = {
    // Two marker lines around two integer columns, one bounded; a BV
    // column; an objective RHS.
    {"mip",
     "NAME          MIPX\nROWS\n N  PROFIT\n L  LIM1\n L  LIM2\nCOLUMNS\n" +
         rec("", "X1", "PROFIT", "1.0", "LIM1", "1.0") + markerorg +
         rec("", "Y1", "PROFIT", "2.0", "LIM1", "1.0") + rec("", "Y2", "PROFIT", "3.0", "LIM2", "1.0") +
         markerend + rec("", "Z", "PROFIT", "-1.0", "LIM2", "1.0") + "RHS\n" +
         rec("", "RHS", "LIM1", "4.0", "LIM2", "5.0") + rec("", "RHS", "PROFIT", "-2.5") + "BOUNDS\n" +
         rec("UP", "BND", "Y2", "4.0") + rec("BV", "BND", "Z", "1.0") + "ENDATA\n",
     {"LIM1", "LIM2"},
     {"X1", "Y1", "Y2", "Z"},
     {0, 1, 1, 1},
     {0, 0, 0, 0},
     {inf, 1, 4, 1},
     {inf, inf, 4, 1},
     {1, 2, 3, -1},
     {1, 1, 2, 2},
     {1, 1, 1, 1},
     {1, 1, 1, 1},
     {0, 0, 0, 0, 5},
     2,
     1,
     2.5,
     MPSINP_NOTE_OBJRHS,
     {"MIPX", "PROFIT", "RHS", "", "BND"}},
    // A marker line first, a quadratic part over the columns after the
    // markers (renumbered), an F row's column named after its row.
    {"quadratic",
     "NAME          QMIP\nROWS\n N  OBJ\n G  R1\n F  R2\nCOLUMNS\n" + markerorg +
         rec("", "X", "OBJ", "1.0", "R1", "1.0") + markerend + rec("", "Y", "R1", "1.0", "R2", "2.0") +
         "RHS\n" + rec("", "RHS", "R1", "1.0") + "QUADOBJ\n" + rec("", "X", "X", "2.0", "Y", "1.0") +
         rec("", "Y", "Y", "4.0") + "ENDATA\n",
     {"R1", "R2"},
     {"X", "Y", "R2"},
     {1, 0, 0},
     {0, 0, -inf},
     {1, inf, inf},
     {inf, inf, inf},
     {1, 0, 0},
     {1, 1, 2, 2, 1, 2, 2, 3},
     {1, 1, 2, -1, 2, 1, 4, 1},
     {1, 2, 1},
     {2, 1, 1, 9},
     2,
     1,
     0,
     0,
     {"QMIP", "OBJ", "RHS", "", ""}},
    // A maximising file; a marked column with a BOUNDS record (LO) keeps
    // its bounds; a BV bound without a value outside the markers.
    {"maximise",
     "NAME          MAXI\nOBJSENSE\n    MAX\nROWS\n N  GAIN\n L  CAP\nCOLUMNS\n" + markerorg +
         rec("", "A", "GAIN", "3.0", "CAP", "2.0") + markerend + rec("", "B", "GAIN", "1.0", "CAP", "1.0") +
         "RHS\n" + rec("", "RHS", "CAP", "7.0") + "BOUNDS\n" + rec("LO", "BND", "A", "1.0") +
         rec("BV", "BND", "B") + "ENDATA\n",
     {"CAP"},
     {"A", "B"},
     {1, 1},
     {1, 0},
     {inf, 1},
     {inf, 0}, // the routine reads a BV without a value as an upper bound 0
     {3, 1},
     {1, 1},
     {2, 1},
     {1, 1},
     {0, 0, 3},
     2,
     -1,
     0,
     MPSINP_NOTE_BOUNDTYPE,
     {"MAXI", "GAIN", "RHS", "", "BND"}},
};

void PrintTo(const modelcase &k, std::ostream *os) { *os << k.name; }

class model : public testing::TestWithParam<modelcase> {};

TEST_P(model, asTheFileMeansIt) {
    const modelcase &k = GetParam();
    const std::string path = writefile(std::string("model_") + k.name, k.text);
    for (mpsio::intbounds ib : {mpsio::intbounds::binary, mpsio::intbounds::keep}) {
        // Sized, and with capacities given (the names' room then guessed).
        for (bool sized : {true, false}) {
            SCOPED_TRACE(std::string(sized ? "sized" : "capacities given") +
                         (ib == mpsio::intbounds::keep ? ", keep" : ""));
            mpsio::problem p = sized ? mpsio::read(path, inf, ib)
                                     : mpsio::read(path, mpsio::capacities{10, 10, 40}, inf, ib);
            ASSERT_TRUE(p.ok()) << p.message;
            EXPECT_EQ(p.message, "");
            EXPECT_EQ(names(p, true), k.rows);
            EXPECT_EQ(names(p, false), k.cols);
            EXPECT_EQ(p.integrality, k.integrality);
            ASSERT_EQ(p.ncols, static_cast<int32_t>(k.cols.size()));
            EXPECT_EQ(std::vector<double>(p.lower.begin(), p.lower.begin() + p.ncols), k.lower);
            EXPECT_EQ(std::vector<double>(p.upper.begin(), p.upper.begin() + p.ncols),
                      ib == mpsio::intbounds::keep ? k.keepupper : k.upper);
            EXPECT_EQ(p.lower.size(), static_cast<std::size_t>(p.ncols + p.nrows));
            EXPECT_EQ(p.cost, k.cost);
            EXPECT_EQ(p.rowind, k.rowind);
            EXPECT_EQ(p.values, k.values);
            EXPECT_EQ(p.colcount, k.colcount);
            EXPECT_EQ(p.qcolcount, k.qcolcount);
            EXPECT_EQ(p.colkind.size(), k.cols.size());
            EXPECT_EQ(p.markers, k.markers);
            EXPECT_EQ(p.sense, k.sense);
            EXPECT_EQ(p.objconstant, k.objconstant);
            EXPECT_EQ(p.objrhs, k.objconstant == 0 ? 0.0 : -k.objconstant);
            EXPECT_EQ(p.notes, k.notes);
            EXPECT_EQ(p.problemname(), k.setnames[0]);
            EXPECT_EQ(p.objectivename(), k.setnames[1]);
            EXPECT_EQ(p.rhsname(), k.setnames[2]);
            EXPECT_EQ(p.rangesname(), k.setnames[3]);
            EXPECT_EQ(p.boundsname(), k.setnames[4]);
            // The names take their characters and no more.
            std::size_t chars = 0;
            for (const auto &v : {k.rows, k.cols})
                for (const std::string &s : v)
                    chars += s.size();
            for (const char *s : k.setnames)
                chars += std::string_view(s).size();
            EXPECT_EQ(p.names.size(), chars);
            EXPECT_EQ(p.line, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(files, model, testing::ValuesIn(modelcases),
                         [](const auto &info) { return std::string(info.param.name); });

// The bundled MIP file reads as the same model.
TEST(model, bundledMipFile) {
    mpsio::problem p = mpsio::read(MPSINP_SOURCE "/tests/tools/data/mip.mps");
    const modelcase &k = modelcases[0];
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(names(p, false), k.cols);
    EXPECT_EQ(p.integrality, k.integrality);
    EXPECT_EQ(p.markers, k.markers);
    EXPECT_EQ(p.objconstant, k.objconstant);
}

// OBJSENSE between NAME and ROWS, the sense on the next line or on the
// header's; the first three letters count. Apart from the sense, the file
// reads as it does without the section.
struct sensecase {
    const char *name;
    const char *section;
    int32_t sense;
};

const sensecase sensecases[] = {
    {"next_line", "OBJSENSE\n    MAX\n", -1},     {"same_line", "OBJSENSE MAX\n", -1},
    {"maximize", "OBJSENSE\n    MAXIMIZE\n", -1}, {"min", "OBJSENSE\n    MIN\n", 1},
    {"min_same_line", "OBJSENSE MIN\n", 1},       {"none", "", 1},
};

void PrintTo(const sensecase &k, std::ostream *os) { *os << k.name; }

class objsense : public testing::TestWithParam<sensecase> {};

TEST_P(objsense, readsTheSenseAndTheRestAsWithout) {
    const sensecase &k = GetParam();
    const std::string body = "ROWS\n N  OBJ\n G  R1\nCOLUMNS\n" + rec("", "X", "OBJ", "1.0", "R1", "1.0") +
                             rec("", "Y", "OBJ", "2.0", "R1", "1.0") + "RHS\n" + rec("", "RHS", "R1", "1.0") +
                             "ENDATA\n";
    const std::string path =
        writefile(std::string("sense_") + k.name, "NAME          S\n" + std::string(k.section) + body);
    const std::string plain = writefile("sense_plain", "NAME          S\n" + body);
    mpsio::problem p = mpsio::read(path), q = mpsio::read(plain);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.sense, k.sense);
    EXPECT_EQ(p.notes, 0);
    EXPECT_EQ(p.cap.maxrows, q.cap.maxrows);
    EXPECT_EQ(p.cap.maxcols, q.cap.maxcols);
    EXPECT_EQ(p.cost, q.cost);
    EXPECT_EQ(p.rowind, q.rowind);
    EXPECT_EQ(p.lower, q.lower);
    EXPECT_EQ(p.upper, q.upper);
    EXPECT_EQ(names(p, true), names(q, true));
    EXPECT_EQ(names(p, false), names(q, false));
}

INSTANTIATE_TEST_SUITE_P(files, objsense, testing::ValuesIn(sensecases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each note from a file that meets it, with its text.
struct notecase {
    const char *name;
    std::string rows, columns, tail; // ROWS records, COLUMNS records, what follows the RHS header
    int32_t notes;
    std::vector<std::string> texts;
};

const std::string tworows = " N  OBJ\n L  R1\n E  R2\n";
const std::string twocols = rec("", "X", "OBJ", "1.0", "R1", "1.0") + rec("", "Y", "R2", "1.0");

const notecase notecases[] = {
    {"mi_bound",
     tworows,
     twocols,
     "BOUNDS\n" + rec("MI", "BND", "X") + "ENDATA\n",
     MPSINP_NOTE_MIBOUND,
     {"MI bound: the upper bound is set to 0"}},
    {"e_range",
     tworows,
     twocols,
     "RANGES\n" + rec("", "RNG", "R2", "2.0") + "ENDATA\n",
     MPSINP_NOTE_ERANGE,
     {"RANGES entry on an E row"}},
    {"negative_range",
     tworows,
     twocols,
     "RANGES\n" + rec("", "RNG", "R1", "-2.0") + "ENDATA\n",
     MPSINP_NOTE_NEGRANGE,
     {"negative RANGES value"}},
    {"second_n_row",
     tworows + " N  FREE\n",
     twocols + rec("", "Y", "FREE", "1.0"),
     "ENDATA\n",
     MPSINP_NOTE_EXTRAN,
     {"N row after the first: read as a free row"}},
    {"objective_rhs",
     tworows,
     twocols,
     rec("", "RHS", "OBJ", "1.5") + "ENDATA\n",
     MPSINP_NOTE_OBJRHS,
     {"RHS entry for the objective row: objective constant = -RHS"}},
    {"second_set",
     tworows,
     twocols,
     rec("", "RHS1", "R1", "1.0") + rec("", "RHS2", "R1", "2.0") + "ENDATA\n",
     MPSINP_NOTE_SECONDSET,
     {"records of a second RHS, RANGES or BOUNDS set passed over"}},
    {"li_bound",
     tworows,
     twocols,
     "BOUNDS\n" + rec("LI", "BND", "X", "2.0") + "ENDATA\n",
     MPSINP_NOTE_BOUNDTYPE,
     {"bound types not applied: LI, UI or SC values, or BV without a value"}},
    // The header and its record are RHS records of two more sets.
    {"qmatrix",
     tworows,
     twocols,
     rec("", "RHS", "R1", "1.0") + "QMATRIX\n" + rec("", "X", "X", "1.0") + "ENDATA\n",
     MPSINP_NOTE_SECONDSET | MPSINP_NOTE_HEADER,
     {"records of a second RHS, RANGES or BOUNDS set passed over",
      "header that opens nothing here (SOS, QMATRIX, ...) read as data records"}},
    {"after_endata",
     tworows,
     twocols,
     "ENDATA\nQUADOBJ\n" + rec("", "X", "X", "1.0"),
     MPSINP_NOTE_AFTEREND,
     {"lines after ENDATA not read"}},
};

void PrintTo(const notecase &k, std::ostream *os) { *os << k.name; }

class notes : public testing::TestWithParam<notecase> {};

TEST_P(notes, sayWhatTheFileMet) {
    const notecase &k = GetParam();
    const std::string path =
        writefile(std::string("note_") + k.name,
                  "NAME          N\nROWS\n" + k.rows + "COLUMNS\n" + k.columns + "RHS\n" + k.tail);
    mpsio::problem p = mpsio::read(path);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.notes, k.notes);
    const auto texts = p.notetexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), k.texts);
}

INSTANTIATE_TEST_SUITE_P(files, notes, testing::ValuesIn(notecases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(notes, textsInBitOrder) {
    const auto v = mpsio::notelist(MPSINP_NOTE_AFTEREND | MPSINP_NOTE_MIBOUND | MPSINP_NOTE_NAMESROOM);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], "MI bound: the upper bound is set to 0");
    EXPECT_EQ(v[1], "lines after ENDATA not read");
    EXPECT_EQ(v[2], "names did not fit in the name storage");
    EXPECT_TRUE(mpsio::notelist(0).empty());
}

// The line of the record at which a read failed, sized or not; 0 when the
// file could not be opened.
struct linecase {
    const char *name;
    std::string text;
    int64_t line;
};

const linecase linecases[] = {
    // BOUNDS and its record are two columns; ENDATA, where RHS should
    // stand, fails.
    {"bounds_in_columns", "NAME P\nROWS\n N  OBJ\nCOLUMNS\nBOUNDS\n UP BND       X                  1.0\nENDATA\n", 7},
    // A comment line counts; the second column of QUADOBJ comes before
    // the first.
    {"quadobj_order",
     "* a comment\nNAME P\nROWS\n N  OBJ\n G  R1\nCOLUMNS\n" + rec("", "X", "R1", "1.0") +
         rec("", "Y", "R1", "1.0") + "RHS\nQUADOBJ\n" + rec("", "Y", "Y", "1.0") + rec("", "X", "X", "1.0") +
         "ENDATA\n",
     12},
    // The bounds are checked once the file is read: the line is the last
    // one read, ENDATA's.
    {"inconsistent_bounds",
     "NAME P\nROWS\n N  OBJ\nCOLUMNS\n" + rec("", "X", "OBJ", "1.0") + "RHS\nBOUNDS\n" +
         rec("UP", "BND", "X", "-1.0") + "ENDATA\n",
     9},
};

void PrintTo(const linecase &k, std::ostream *os) { *os << k.name; }

class failureline : public testing::TestWithParam<linecase> {};

TEST_P(failureline, isTheRecords) {
    const linecase &k = GetParam();
    const std::string path = writefile(std::string("line_") + k.name, k.text);
    for (bool sized : {true, false}) {
        mpsio::problem p = sized ? mpsio::read(path) : mpsio::read(path, mpsio::capacities{10, 10, 40});
        EXPECT_EQ(p.status, -1) << (sized ? "sized" : "given");
        EXPECT_EQ(p.line, k.line) << (sized ? "sized: " : "given: ") << p.message;
    }
}

INSTANTIATE_TEST_SUITE_P(files, failureline, testing::ValuesIn(linecases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(failureline, noneForAMissingFile) {
    mpsio::problem p = mpsio::read(fixture("missing.mps"));
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.line, 0);
    p = mpsio::read(fixture("missing.mps"), mpsio::capacities{10, 10, 40});
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.line, 0);
}

// A quadratic warning's line: the entry skipped.
TEST(warningline, isTheSkippedEntrys) {
    mpsio::problem p = mpsio::read(MPSINP_SOURCE "/tests/tools/data/qp_duplicate.mps");
    ASSERT_TRUE(p.warning());
    EXPECT_EQ(p.warnline, 22);
    EXPECT_EQ(p.line, 0);
}

} // namespace
