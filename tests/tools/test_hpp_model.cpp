// test_hpp_model.cpp - the C++ layer gives the library's peers' model by
// default: names, no marker columns (the quadratic part renumbered),
// integer, semi-continuous and semi-integer columns with their bounds, the
// objective sense in both OBJSENSE layouts, the objective constant, the
// notes and the line of a failure, each over small files whose models are
// known; the routine's model is mpsinp()'s arrays exactly; a wrong file
// throws when strict, with its line and reason, and is read with its notes
// when lenient.
#include <algorithm>
#include <cstdint>
#include <cstring>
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

// A file and the model it holds, as other solvers' readers give it, and how
// many marker columns the routine's model has.
struct modelcase {
    const char *name;
    std::string text;
    std::vector<std::string> rows, cols;
    std::vector<int8_t> integrality;
    std::vector<double> lower, upper; // column bounds
    std::vector<double> cost;
    std::vector<int32_t> rowind; // matrix rows, then quadratic columns
    std::vector<double> values;
    std::vector<int32_t> colcount, qcolcount;
    int32_t markers, sense; // markers: in the routine's model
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
    // its other bound as it is; a BV bound without a value outside the
    // markers (the peers read no value for BV).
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
     {3, 1},
     {1, 1},
     {2, 1},
     {1, 1},
     {0, 0, 3},
     2,
     -1,
     0,
     0,
     {"MAXI", "GAIN", "RHS", "", "BND"}},
    // LI and UI values applied, the column integer; SC and SI columns
    // semi-continuous and semi-integer with the record's upper bound; an
    // SC column with a LO bound keeps it.
    {"semi",
     "NAME          SEMI\nROWS\n N  COST\n G  DEM\nCOLUMNS\n" + rec("", "U", "COST", "1.0", "DEM", "1.0") +
         rec("", "V", "COST", "2.0", "DEM", "1.0") + rec("", "S", "COST", "3.0", "DEM", "1.0") +
         rec("", "T", "COST", "4.0", "DEM", "1.0") + rec("", "W", "COST", "5.0", "DEM", "1.0") + "RHS\n" +
         rec("", "RHS", "DEM", "3.0") + "BOUNDS\n" + rec("LI", "BND", "U", "2.0") +
         rec("UI", "BND", "V", "7.0") + rec("SC", "BND", "S", "5.0") + rec("SI", "BND", "T", "3.0") +
         rec("LO", "BND", "W", "1.5") + rec("SC", "BND", "W", "8.0") + "ENDATA\n",
     {"DEM"},
     {"U", "V", "S", "T", "W"},
     {1, 1, 2, 3, 2},
     {2, 0, 0, 0, 1.5},
     {inf, 7, 5, 3, 8},
     {1, 2, 3, 4, 5},
     {1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1},
     {0, 0, 0, 0, 0, 6},
     0,
     1,
     0,
     0,
     {"SEMI", "COST", "RHS", "", "BND"}},
};

void PrintTo(const modelcase &k, std::ostream *os) { *os << k.name; }

class model : public testing::TestWithParam<modelcase> {};

TEST_P(model, asThePeersReadIt) {
    const modelcase &k = GetParam();
    const std::string path = writefile(std::string("model_") + k.name, k.text);
    // Sized, and with capacities given (the names' room then guessed); the
    // peers' model is the default.
    for (bool sized : {true, false}) {
        SCOPED_TRACE(sized ? "sized" : "capacities given");
        mpsio::problem p =
            sized ? mpsio::read(path, inf) : mpsio::read(path, mpsio::capacities{10, 10, 40}, inf);
        ASSERT_TRUE(p.ok()) << p.message;
        EXPECT_EQ(p.made, mpsio::model::peers);
        EXPECT_EQ(p.message, "");
        EXPECT_EQ(names(p, true), k.rows);
        EXPECT_EQ(names(p, false), k.cols);
        EXPECT_EQ(p.integrality, k.integrality);
        ASSERT_EQ(p.ncols, static_cast<int32_t>(k.cols.size()));
        if (sized) {
            EXPECT_EQ(p.cap.maxcols, p.ncols); // sized for the model asked for
        }
        EXPECT_EQ(std::vector<double>(p.lower.begin(), p.lower.begin() + p.ncols), k.lower);
        EXPECT_EQ(std::vector<double>(p.upper.begin(), p.upper.begin() + p.ncols), k.upper);
        EXPECT_EQ(p.lower.size(), static_cast<std::size_t>(p.ncols + p.nrows));
        EXPECT_EQ(p.cost, k.cost);
        EXPECT_EQ(p.rowind, k.rowind);
        EXPECT_EQ(p.values, k.values);
        EXPECT_EQ(p.colcount, k.colcount);
        EXPECT_EQ(p.qcolcount, k.qcolcount);
        EXPECT_EQ(p.colkind.size(), k.cols.size());
        for (int8_t kind : p.colkind)
            EXPECT_EQ(kind & MPSINP_KIND_MARKER, 0);
        EXPECT_EQ(p.markers, 0);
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

// The routine's arrays, as mpsinp() gives them with ample capacities.
struct routinearrays {
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0, status = -1;
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
    std::string message;
};

routinearrays callmpsinp(const std::string &path, int32_t mr, int32_t mc, int32_t mz) {
    routinearrays a;
    a.rowind.resize(static_cast<std::size_t>(mz));
    a.values.resize(static_cast<std::size_t>(mz));
    a.rhs.resize(static_cast<std::size_t>(mr));
    a.lower.resize(static_cast<std::size_t>(mr + mc));
    a.upper.resize(static_cast<std::size_t>(mr + mc));
    a.colcount.resize(static_cast<std::size_t>(mc));
    a.qcolcount.resize(static_cast<std::size_t>(mc + 1));
    a.cost.resize(static_cast<std::size_t>(mc));
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path.data(), path.size());
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    const double infinity = inf;
    mpsinp(&ft, &a.nrows, &a.ncols, &a.nnz, &a.nqcols, &a.nqnz, a.rowind.data(), a.values.data(),
           a.rhs.data(), a.lower.data(), a.upper.data(), a.colcount.data(), a.qcolcount.data(), &infinity,
           &mr, &mc, &mz, a.cost.data(), &a.status, &mt);
    std::size_t n = MPSINP_TEXTLEN;
    while (n > 0 && msg[n - 1] == ' ')
        --n;
    a.message.assign(msg, n);
    return a;
}

// The routine's model is mpsinp()'s arrays, marker columns included, and
// the layer leaves them as they are: every count and array the same.
TEST_P(model, routineIsMpsinpsArrays) {
    const modelcase &k = GetParam();
    const std::string path = writefile(std::string("routine_") + k.name, k.text);
    mpsio::problem p = mpsio::read(path, inf, mpsio::model::routine);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.made, mpsio::model::routine);
    // mpsinp() refuses an OBJSENSE section, which changes nothing else: it
    // reads the file without it.
    std::string plain = k.text;
    if (const std::size_t at = plain.find("OBJSENSE\n"); at != std::string::npos)
        plain.erase(at, plain.find("ROWS\n") - at);
    const routinearrays a = callmpsinp(writefile(std::string("routine_plain_") + k.name, plain), 10, 10, 40);
    ASSERT_EQ(a.status, 0) << a.message;
    EXPECT_EQ(p.message, a.message);
    EXPECT_EQ(p.nrows, a.nrows);
    ASSERT_EQ(p.ncols, a.ncols);
    EXPECT_EQ(p.nnz, a.nnz);
    EXPECT_EQ(p.nqcols, a.nqcols);
    EXPECT_EQ(p.nqnz, a.nqnz);
    const auto cut = [](const auto &v, int32_t n) { return std::vector(v.begin(), v.begin() + n); };
    EXPECT_EQ(p.rowind, cut(a.rowind, a.nnz + a.nqnz));
    EXPECT_EQ(p.values, cut(a.values, a.nnz + a.nqnz));
    EXPECT_EQ(p.rhs, cut(a.rhs, a.nrows));
    EXPECT_EQ(p.lower, cut(a.lower, a.ncols + a.nrows));
    EXPECT_EQ(p.upper, cut(a.upper, a.ncols + a.nrows));
    EXPECT_EQ(p.colcount, cut(a.colcount, a.ncols));
    EXPECT_EQ(p.qcolcount, cut(a.qcolcount, a.ncols + 1));
    EXPECT_EQ(p.cost, cut(a.cost, a.ncols));
    EXPECT_EQ(p.markers, k.markers);
    EXPECT_EQ(p.ncols, static_cast<int32_t>(k.cols.size()) + k.markers);
    // Kinds as the routine gives them: no semi-continuous column there.
    for (std::size_t j = 0; j < p.colkind.size(); ++j) {
        EXPECT_EQ(p.colkind[j] & (MPSINP_KIND_SEMICONT | MPSINP_KIND_SEMIINT), 0);
        EXPECT_EQ(p.integrality[j], (p.colkind[j] & MPSINP_KIND_INTEGER) ? 1 : 0);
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
    EXPECT_EQ(std::vector<double>(p.upper.begin(), p.upper.begin() + p.ncols), k.upper);
    EXPECT_EQ(p.markers, 0);
    EXPECT_EQ(p.objconstant, k.objconstant);
    mpsio::problem r = mpsio::read(MPSINP_SOURCE "/tests/tools/data/mip.mps", inf, mpsio::model::routine);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.markers, k.markers);
    EXPECT_EQ(r.ncols, p.ncols + k.markers);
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

// Each note from a file that meets it, with its text, in the routine's
// model; the line of its first occurrence and its count.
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
    mpsio::problem p = mpsio::read(path, inf, mpsio::model::routine);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.notes, k.notes);
    EXPECT_EQ(p.notetexts(), k.texts);
    for (const mpsio::note &n : p.noted()) {
        EXPECT_FALSE(n.wrong()) << n.text;
        EXPECT_GT(n.line, 4) << n.text; // after the ROWS header
        EXPECT_GE(n.count, 1) << n.text;
    }
}

INSTANTIATE_TEST_SUITE_P(files, notes, testing::ValuesIn(notecases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(notes, textsInBitOrder) {
    const int32_t bits = MPSINP_NOTE_AFTEREND | MPSINP_NOTE_MIBOUND | MPSINP_NOTE_NAMESROOM;
    const auto v = mpsio::notelist(bits, mpsio::model::routine);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], "MI bound: the upper bound is set to 0");
    EXPECT_EQ(v[1], "lines after ENDATA not read");
    EXPECT_EQ(v[2], "names did not fit in the name storage");
    EXPECT_TRUE(mpsio::notelist(0).empty());
    // The peers' model says what it did with an MI bound.
    const auto w = mpsio::notelist(bits);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], MPSINP_NOTE_MIBOUND_PEERS_TEXT);
    EXPECT_EQ(w[1], v[1]);
    EXPECT_EQ(mpsio::notelist(MPSINP_NOTE_DUPLICATE), std::vector<std::string>{MPSINP_NOTE_DUPLICATE_TEXT});
    // One text a bit: the three groups, and none of them holds another's.
    for (int k = 0; k < 19; ++k)
        EXPECT_NE(mpsio::notetextof(k, mpsio::model::peers), "note bit " + std::to_string(k));
    EXPECT_EQ(mpsio::notetextof(30, mpsio::model::peers), "note bit 30");
    EXPECT_EQ(MPSINP_NOTES_WRONG & MPSINP_NOTES_CONVENTION, 0);
    EXPECT_EQ(MPSINP_NOTES_WRONG & MPSINP_NOTES_PASSED, 0);
    EXPECT_EQ(MPSINP_NOTES_CONVENTION & MPSINP_NOTES_PASSED, 0);
}

// In the peers' model a note says what that model did: an MI bound leaves
// the upper bound as it is, an N row after the first is left out with its
// entries, an LI bound is applied (no note).
TEST(notes, asThePeersModelReadsThem) {
    const std::string head = "NAME          N\nROWS\n" + tworows;
    const std::string mi =
        writefile("peers_mi", head + "COLUMNS\n" + twocols + "RHS\nBOUNDS\n" + rec("UP", "BND", "X", "4.0") +
                                  rec("MI", "BND", "X") + "ENDATA\n");
    mpsio::problem p = mpsio::read(mi);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.notes, MPSINP_NOTE_MIBOUND);
    EXPECT_EQ(p.notetexts(), std::vector<std::string>{MPSINP_NOTE_MIBOUND_PEERS_TEXT});
    EXPECT_EQ(p.lower[0], -inf);
    EXPECT_EQ(p.upper[0], 4.0);
    EXPECT_EQ(p.noteline[0], 12);
    EXPECT_EQ(p.notecount[0], 1);

    const std::string extra =
        writefile("peers_extran", "NAME          N\nROWS\n" + tworows + " N  FREE\nCOLUMNS\n" + twocols +
                                      rec("", "Y", "FREE", "1.0") + "RHS\nENDATA\n");
    p = mpsio::read(extra);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.notes, MPSINP_NOTE_EXTRAN);
    EXPECT_EQ(p.notetexts(), std::vector<std::string>{MPSINP_NOTE_EXTRAN_PEERS_TEXT});
    EXPECT_EQ(p.nrows, 2);
    EXPECT_EQ(p.nnz, 2); // X in R1, Y in R2: Y's entry in FREE left out with its row

    const std::string li = writefile("peers_li", head + "COLUMNS\n" + twocols + "RHS\nBOUNDS\n" +
                                                     rec("LI", "BND", "X", "2.0") + "ENDATA\n");
    p = mpsio::read(li);
    ASSERT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.notes, 0);
    EXPECT_EQ(p.lower[0], 2.0);
    EXPECT_EQ(p.integrality[0], 1);
}

// A file with one fault each: strict, the read throws mpsio::error with
// FILE:LINE: reason (the note's text, the line of its first occurrence);
// lenient, it is read, the note set with that line and its count. The
// faulty record is marked with a "@" at the start of its line in the text
// here (taken out before the file is written).
struct faultcase {
    const char *name;
    std::string text;
    int32_t note;
    int64_t count;
    mpsio::format layout = mpsio::format::automatic;
    bool peers = true; // a fault in the peers' model too, not only in the routine's
};

const std::string faulthead = "NAME          F\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n";
const std::string faulttail = "RHS\n" + rec("", "RHS", "R1", "4.0") + "ENDATA\n";

const faultcase faultcases[] = {
    {"bad_number",
     faulthead + rec("", "X", "OBJ", "1.0") + "@" + rec("", "Y", "OBJ", "1.O7", "R1", "1.0") +
         rec("", "Y", "R1", "1,5") + faulttail,
     MPSINP_NOTE_BADNUMBER, 2},
    {"row_type",
     "NAME          F\nROWS\n N  OBJ\n L  R1\n@ Q  R2\nCOLUMNS\n" + rec("", "X", "OBJ", "1.0", "R2", "1.0") +
         faulttail,
     MPSINP_NOTE_ROWTYPE, 1},
    {"unknown_row",
     faulthead + rec("", "X", "OBJ", "1.0") + "@" + rec("", "X", "NOROW", "2.0") +
         rec("", "Y", "NOROW", "3.0") + faulttail,
     MPSINP_NOTE_UNKNOWNNAME, 2},
    {"unknown_column",
     faulthead + rec("", "X", "OBJ", "1.0", "R1", "1.0") + "RHS\nBOUNDS\n@" +
         rec("UP", "BND", "NOCOL", "1.0") + "ENDATA\n",
     MPSINP_NOTE_UNKNOWNNAME, 1},
    {"bound_type",
     faulthead + rec("", "X", "OBJ", "1.0", "R1", "1.0") + "RHS\nBOUNDS\n@" + rec("XX", "BND", "X", "1.0") +
         "ENDATA\n",
     MPSINP_NOTE_BADBOUND, 1},
    {"duplicate",
     faulthead + rec("", "X", "OBJ", "1.0", "R1", "1.0") + "@" + rec("", "X", "R1", "2.0") + faulttail,
     MPSINP_NOTE_DUPLICATE, 1},
    // Text in the gap columns after field 3: fixed columns asked for (the
    // automatic layout reads such a file as free format).
    {"off_field",
     faulthead + rec("", "X", "OBJ", "1.0", "R1", "1.0") + "@    Y         R1      ZZ         1.0\n" +
         faulttail,
     MPSINP_NOTE_OFFFIELD, 1, mpsio::format::fixed},
    // A name starting with '*' where a field starts: in the routine's model
    // the rest of the line is a comment; the peers read it as a name.
    {"comment_field",
     "NAME          F\nROWS\n N  OBJ\n L  R1\n@ L  *R2*\nCOLUMNS\n" +
         rec("", "X", "OBJ", "1.0", "*R2*", "1.0") + faulttail,
     MPSINP_NOTE_COMMENTFIELD, 2, mpsio::format::automatic, false},
};

void PrintTo(const faultcase &k, std::ostream *os) { *os << k.name; }

class fault : public testing::TestWithParam<faultcase> {};

TEST_P(fault, failsStrictAndIsNotedLenient) {
    const faultcase &k = GetParam();
    std::string text = k.text;
    const std::size_t at = text.find('@');
    ASSERT_NE(at, std::string::npos);
    const int64_t line = 1 + static_cast<int64_t>(std::count(text.begin(), text.begin() + at, '\n'));
    text.erase(at, 1);
    const std::string path = writefile(std::string("fault_") + k.name, text);
    int bit = 0;
    while ((int32_t{1} << bit) != k.note)
        ++bit;
    const mpsio::format f = k.layout;
    for (mpsio::model m : {mpsio::model::peers, mpsio::model::routine}) {
        SCOPED_TRACE(mpsio::modelname(m));
        if (m == mpsio::model::peers && !k.peers) {
            mpsio::problem p = mpsio::read(path, inf, m, f); // no error
            EXPECT_TRUE(p.ok()) << p.message;
            EXPECT_EQ(p.notes & MPSINP_NOTES_WRONG, 0);
            continue;
        }
        const std::string reason = mpsio::notetextof(bit, m);
        try {
            (void)mpsio::read(path, inf, m, f);
            ADD_FAILURE() << "no error";
        } catch (const mpsio::error &e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(e.line(), line);
            EXPECT_EQ(e.reason(), reason);
            EXPECT_EQ(e.bit(), k.note);
            EXPECT_EQ(std::string(e.what()), path + ":" + std::to_string(line) + ": " + reason);
        }
        // The same with the capacities given, and from a sizing.
        EXPECT_THROW((void)mpsio::read(path, mpsio::capacities{10, 10, 40}, inf, m, f), mpsio::error);
        EXPECT_THROW((void)mpsio::read(path, mpsio::size(path, f, m), inf), mpsio::error);

        mpsio::problem p = mpsio::read(path, inf, m, f, mpsio::strictness::lenient);
        ASSERT_TRUE(p.ok()) << p.message;
        EXPECT_EQ(p.notes & MPSINP_NOTES_WRONG, k.note);
        EXPECT_EQ(p.noteline[bit], line);
        EXPECT_EQ(p.notecount[bit], k.count);
        const mpsio::note first = p.firstwrong();
        EXPECT_EQ(first.bit, k.note);
        EXPECT_EQ(first.text, reason);
        EXPECT_EQ(first.line, line);
        EXPECT_TRUE(first.wrong());
    }
}

INSTANTIATE_TEST_SUITE_P(files, fault, testing::ValuesIn(faultcases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file with two faults fails at the one met first in the file, whatever
// their bits; a source read once (a copy sized and read) is named as the
// caller named it.
TEST(fault, theFirstInTheFileAndTheCallersPath) {
    const std::string path =
        writefile("fault_two", "NAME          F\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n" +
                                   rec("", "X", "OBJ", "1.0", "R1", "1.0") + rec("", "X", "R1", "2.0") +
                                   "RHS\n" + rec("", "RHS", "R1", "4.x") + "ENDATA\n");
    try {
        (void)mpsio::read(path);
        ADD_FAILURE() << "no error";
    } catch (const mpsio::error &e) {
        EXPECT_EQ(e.line(), 7);
        EXPECT_EQ(e.bit(), MPSINP_NOTE_DUPLICATE);
    }
    mpsio::problem p =
        mpsio::read(path, inf, mpsio::model::peers, mpsio::format::automatic, mpsio::strictness::lenient);
    EXPECT_EQ(p.notes & MPSINP_NOTES_WRONG, MPSINP_NOTE_DUPLICATE | MPSINP_NOTE_BADNUMBER);
    EXPECT_EQ(p.firstwrong().line, 7);
}

// A failure of the routine is never thrown: status -1 with the routine's
// message and the library's reason beside it.
TEST(fault, statusMinusOneComesBack) {
    const std::string path =
        writefile("fault_noendata", "NAME          F\nROWS\n N  OBJ\nCOLUMNS\n" + rec("", "X", "OBJ", "1.0"));
    mpsio::problem p;
    EXPECT_NO_THROW(p = mpsio::read(path));
    EXPECT_EQ(p.status, -1);
    EXPECT_FALSE(p.message.empty());
    EXPECT_FALSE(p.reason.empty());
    // The reason ends in its line; failure() leaves the line to FILE:LINE.
    ASSERT_GT(p.line, 0);
    const std::string tail = " (line " + std::to_string(p.line) + ")";
    ASSERT_GT(p.reason.size(), tail.size());
    EXPECT_EQ(p.reason.substr(p.reason.size() - tail.size()), tail);
    EXPECT_EQ(p.failure(), p.reason.substr(0, p.reason.size() - tail.size()));
    // Without a reason, the message.
    mpsio::problem q = p;
    q.reason.clear();
    EXPECT_EQ(q.failure(), q.message);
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
    {"bounds_in_columns",
     "NAME P\nROWS\n N  OBJ\nCOLUMNS\nBOUNDS\n UP BND       X                  1.0\nENDATA\n", 7},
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
    // The routine's model: the peers' reads a file without RHS and
    // QUADOBJ's columns in any order (docs/sections.md).
    constexpr auto routine = mpsio::model::routine;
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (bool sized : {true, false}) {
        mpsio::problem p = sized ? mpsio::read(path, inf, routine)
                                 : mpsio::read(path, mpsio::capacities{10, 10, 40}, inf, routine);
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
    mpsio::problem p = mpsio::read(MPSINP_SOURCE "/tests/tools/data/qp_duplicate.mps", inf,
                                   mpsio::model::routine, mpsio::format::automatic, mpsio::strictness::lenient);
    ASSERT_TRUE(p.warning());
    EXPECT_EQ(p.warnline, 22);
    EXPECT_EQ(p.line, 0);
}

} // namespace

namespace {

// The peers' model's later sections through the C++ layer: the sized read
// gives their arrays; capacities given without room for them give the
// counts alone; the routine's model none.
TEST(later, sectionsOfAFile) {
    const std::string path = MPSINP_SOURCE "/tests/tools/data/later.mps";
    mpsio::problem p = mpsio::read(path);
    ASSERT_TRUE(p.ok()) << p.message << " " << p.reason;
    EXPECT_EQ(p.nqcrows, 2);
    EXPECT_EQ(p.qcrow, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(p.qcstart, (std::vector<int32_t>{0, 3, 6}));
    EXPECT_EQ(p.sostype, (std::vector<int8_t>{1, 2}));
    EXPECT_EQ(p.sospriority, (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(p.sosmember, (std::vector<int32_t>{1, 2, 2, 1}));
    EXPECT_EQ(p.sosweight, (std::vector<double>{1.5, 2, 0, 3}));
    EXPECT_EQ(p.sosname(1), "SET2");
    EXPECT_EQ(p.conetype, (std::vector<int8_t>{MPSINP_CONE_QUAD}));
    EXPECT_EQ(p.conemember, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(p.conename(0), "K1");
    EXPECT_EQ(p.indrow, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(p.indvalue, (std::vector<int8_t>{1, 0}));
    // QMATRIX: the lower triangle, the pair given twice read once.
    EXPECT_EQ(p.nqnz, 3);
    const std::string what = p.nonlinear();
    for (const char *part : {"3 quadratic objective", "2 quadratic constraints", "2 SOS sets", "1 cones",
                             "2 indicator constraints"})
        EXPECT_NE(what.find(part), std::string::npos) << what;

    mpsio::problem given = mpsio::read(path, mpsio::capacities{3, 3, 20});
    ASSERT_TRUE(given.ok()) << given.message;
    EXPECT_EQ(given.nsos, 2);
    EXPECT_EQ(given.nsosnz, 4);
    EXPECT_TRUE(given.sostype.empty() && given.qcrow.empty() && given.indrow.empty());

    mpsio::problem routine = mpsio::read(path, std::numeric_limits<double>::infinity(), mpsio::model::routine,
                                         mpsio::format::fixed, mpsio::strictness::lenient);
    EXPECT_EQ(routine.nsos + routine.nqcrows + routine.ncones + routine.nind, 0);
    EXPECT_TRUE(mpsio::read(MPSINP_SOURCE "/examples/example.mps").nonlinear().empty());
}

} // namespace
