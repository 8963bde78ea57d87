// test_write.cpp - the writer: the round trip on every bundled and Netlib
// file (read, write, read gives the same model bit for bit; writing twice
// the same bytes; the fixed output read by mpsinp as the file was), the
// choice of layout, the number texts, names, kinds and the file handling.
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/number.h"
#include "output/numtext.h"
#include "roundtrip.h"
#include "support.h"

namespace fs = std::filesystem;
using mpsrt::model;
using mpstest::slurpfile;

namespace {

// A fresh folder, removed with the object.
struct folder {
    std::string dir;
    folder() {
        std::string t = (fs::temp_directory_path() / "mpswriteXXXXXX").string();
        if (!mkdtemp(t.data()))
            std::abort();
        dir = t;
    }
    ~folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string at(const std::string &name) const { return dir + "/" + name; }
    std::size_t count() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

std::string msg(const mps::wresult &r) {
    std::string s(r.message, sizeof r.message);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The twenty outputs of two readings by mpsinp are the same.
void samearrays(const model &a, const model &b) {
    ASSERT_EQ(a.status, 0) << a.message;
    ASSERT_EQ(b.status, 0) << b.message;
    EXPECT_EQ(a.nrows, b.nrows);
    EXPECT_EQ(a.ncols, b.ncols);
    EXPECT_EQ(a.nnz, b.nnz);
    EXPECT_EQ(a.nqcols, b.nqcols);
    EXPECT_EQ(a.nqnz, b.nqnz);
    EXPECT_TRUE(mpsrt::samebits(a.rowind, b.rowind) && mpsrt::samebits(a.values, b.values) &&
                mpsrt::samebits(a.rhs, b.rhs) && mpsrt::samebits(a.lower, b.lower) &&
                mpsrt::samebits(a.upper, b.upper) && mpsrt::samebits(a.colcount, b.colcount) &&
                mpsrt::samebits(a.qcolcount, b.qcolcount) && mpsrt::samebits(a.cost, b.cost));
}

// The whole round trip of one file: read, write (auto), read again: the
// same model; written again: the same bytes; in free format and gzip:
// the same model; the fixed output read by mpsinp as mpsinp reads the file.
void roundtrip(const std::string &path) {
    SCOPED_TRACE(path);
    const model a = mpsrt::readmodel(path);
    ASSERT_EQ(a.status, 0) << a.message;
    folder d;
    const std::string out = d.at("out.mps");
    const mps::wresult w = mpsrt::writemodel(a, out);
    ASSERT_EQ(w.status, 0) << msg(w);
    const model b = mpsrt::readmodel(out);
    EXPECT_EQ(mpsrt::differ(a, b), "");
    const std::string bytes = slurpfile(out);
    ASSERT_EQ(mpsrt::writemodel(b, d.at("again.mps")).status, 0);
    EXPECT_EQ(slurpfile(d.at("again.mps")), bytes) << "written twice";
    EXPECT_EQ(d.count(), 2u) << "no temporary file left";
    // Free format, asked for.
    ASSERT_EQ(mpsrt::writemodel(a, d.at("free.mps"), mps::wfree).status, 0);
    EXPECT_NE(slurpfile(d.at("free.mps")).substr(0, slurpfile(d.at("free.mps")).find('\n')).find(" FREE"),
              std::string::npos);
    EXPECT_EQ(mpsrt::differ(a, mpsrt::readmodel(d.at("free.mps"))), "") << "free format";
#ifdef MPSINP_HAVE_ZLIB
    ASSERT_EQ(mpsrt::writemodel(a, d.at("out.mps.gz")).status, 0);
    const std::string gz = slurpfile(d.at("out.mps.gz"));
    ASSERT_GE(gz.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
    EXPECT_EQ(mpsrt::differ(a, mpsrt::readmodel(d.at("out.mps.gz"))), "") << "gzip";
#endif
    // mpsinp reads the fixed output as it reads the file.
    const model plain = mpsrt::readmodel(path, MPSINP_FIXED, 1e30, nullptr, false);
    if (w.layout == mps::wfixed && plain.status == 0) {
        SCOPED_TRACE("mpsinp");
        samearrays(plain, mpsrt::readmodel(out, MPSINP_FIXED, 1e30, nullptr, false));
    }
}

std::vector<std::string> bundled() {
    std::vector<std::string> v;
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES, MPSINP_TESTDATA "/../tools/data",
                            MPSINP_TESTDATA "/../../python/tests/data"})
        for (const auto &e : fs::directory_iterator(dir))
            if (e.is_regular_file())
                v.push_back(e.path().string());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(Write, RoundTripOfEveryBundledFile) {
    int read = 0;
    for (const std::string &path : bundled()) {
        if (mpsrt::readmodel(path).status != 0)
            continue; // a file of a failure case
        roundtrip(path);
        ++read;
    }
    EXPECT_GE(read, 12);
}

#ifdef MPSINP_MODEL_PEERS
// The same round trip in the peers' model: no marker column, integer
// columns [0, 1] unless a bound named them, LI/UI/SC/SI applied. Written
// and read again in that model, the same model bit for bit.
void peersroundtrip(const std::string &path) {
    SCOPED_TRACE(path);
    const model a = mpsrt::readmodel(path, MPSINP_AUTO, 1e30, nullptr, true, MPSINP_MODEL_PEERS);
    if (a.status != 0)
        return; // the peers' model refuses what is wrong in a file
    folder d;
    const mps::wresult w = mpsrt::writemodel(a, d.at("peers.mps"));
    ASSERT_EQ(w.status, 0) << msg(w);
    const model b = mpsrt::readmodel(d.at("peers.mps"), MPSINP_AUTO, 1e30, nullptr, true, MPSINP_MODEL_PEERS);
    EXPECT_EQ(mpsrt::differ(a, b), "") << slurpfile(d.at("peers.mps")).substr(0, 2000);
}

TEST(Write, RoundTripInThePeersModel) {
    for (const std::string &path : bundled())
        peersroundtrip(path);
    for (const mpstest::netlibfile &f : mpstest::netlibfiles())
        if (const std::string path = mpstest::netlibpath(f.name); !path.empty())
            peersroundtrip(path);
    // Semi-continuous and semi-integer columns, LI and UI bounds, a BV
    // column and an integer column no bound names.
    const std::string file =
        "NAME          SEMI\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n" +
        mpstest::rec("", "M1", "'MARKER'", "", "'INTORG'") + "\n" + mpstest::rec("", "I", "R1", "1") + "\n" +
        mpstest::rec("", "M2", "'MARKER'", "", "'INTEND'") + "\n" + mpstest::rec("", "S", "R1", "1") + "\n" +
        mpstest::rec("", "T", "R1", "1") + "\n" + mpstest::rec("", "U", "R1", "1") + "\n" +
        mpstest::rec("", "V", "R1", "1") + "\n" + mpstest::rec("", "B", "R1", "1") + "\n" +
        mpstest::rec("", "W", "R1", "1") + "\n" + "RHS\n" + mpstest::rec("", "RHS", "R1", "10") +
        "\nBOUNDS\n" + mpstest::rec(" SC", "BND", "S", "4") + "\n" + mpstest::rec(" LO", "BND", "T", "1") +
        "\n" + mpstest::rec(" SI", "BND", "T", "6") + "\n" + mpstest::rec(" UI", "BND", "U", "7") + "\n" +
        mpstest::rec(" LI", "BND", "V", "2") + "\n" + mpstest::rec(" BV", "BND", "B") + "\n" +
        mpstest::rec(" SC", "BND", "W") + "\nENDATA\n";
    mpstest::tempfile t(file);
    const model a = mpsrt::readmodel(t.path(), MPSINP_AUTO, 1e30, nullptr, true, MPSINP_MODEL_PEERS);
    ASSERT_EQ(a.status, 0) << a.message;
    EXPECT_NE(a.colkind[1] & MPSINP_KIND_SEMICONT, 0);
    EXPECT_NE(a.colkind[2] & MPSINP_KIND_SEMIINT, 0);
    peersroundtrip(t.path());
}
#endif

class WriteNetlib : public ::testing::TestWithParam<mpstest::netlibfile> {};

TEST_P(WriteNetlib, RoundTrip) {
    const std::string path = mpstest::netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << mpstest::netlibmissing(GetParam().name);
    roundtrip(path);
}

INSTANTIATE_TEST_SUITE_P(Netlib, WriteNetlib, ::testing::ValuesIn(mpstest::netlibfiles()),
                         [](const auto &info) { return mpstest::netlibtestname(info.param); });

// Number texts: the shortest when it fits 12 characters, else the same
// digits in a shorter form; every text read back by the 12-column rule to
// the same bits, and none longer than 12.
TEST(Write, FieldTextsReadBackExactly) {
    struct known {
        double v;
        const char *text;
    };
    for (const known &k : std::initializer_list<known>{{0.0, "0"},
                                                       {-0.0, "-0"},
                                                       {1.5, "1.5"},
                                                       {1e16, "1e+16"},
                                                       {0.00012345678, "1.2345678e-4"},
                                                       {1.2345678e-100, "1.2345678e-100"},
                                                       {-1.2345678e-10, "-12345678e-17"},
                                                       {123456789012.5, ""},
                                                       {1.0 / 3, ""}}) {
        char b[40];
        const int n = mps::fieldtext(b, k.v);
        const std::string want = k.text;
        if (want.size() > 12) {
            EXPECT_EQ(n, 0) << k.v;
            continue;
        }
        EXPECT_EQ(std::string(b, static_cast<std::size_t>(n)), want) << k.v;
    }
    std::mt19937_64 rng(35);
    int fitted = 0;
    for (int t = 0; t < 200000; ++t) {
        double v;
        switch (t % 4) {
        case 0: { // any bits
            const uint64_t u = rng();
            v = std::bit_cast<double>(u);
            break;
        }
        case 1: // a few decimals
            v = static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) / 1000;
            break;
        case 2: // a few digits at any scale
            v = static_cast<double>(rng() % 100000) * std::pow(10.0, static_cast<int>(rng() % 80) - 40);
            break;
        default: // short random mantissas
            v = std::ldexp(static_cast<double>(rng() % 4096), static_cast<int>(rng() % 200) - 100);
        }
        if (!mps::writable(v))
            continue;
        char b[40];
        const int n = mps::fieldtext(b, v);
        char s[mps::shortestmax];
        const auto sn = mps::shortest(s, v) - s;
        if (sn <= 12) {
            ASSERT_EQ(std::string(b, static_cast<std::size_t>(n)),
                      std::string(s, static_cast<std::size_t>(sn)));
        }
        if (n == 0)
            continue;
        ASSERT_LE(n, 12);
        char field[12];
        std::memset(field, ' ', sizeof field);
        std::memcpy(field + 12 - n, b, static_cast<std::size_t>(n));
        const double back = mps::readnum(field);
        ASSERT_TRUE(mpsrt::same(back, v)) << std::string(b, static_cast<std::size_t>(n)) << " for " << v;
        ++fitted;
    }
    EXPECT_GT(fitted, 90000);
}

namespace {

// A model of the caller's own: n columns, m rows, given arrays.
struct built {
    model m;
    built(int32_t nrows, int32_t ncols) {
        m.status = 0;
        m.nrows = nrows;
        m.ncols = ncols;
        m.rhs.assign(static_cast<std::size_t>(nrows), 0.0);
        m.lower.assign(static_cast<std::size_t>(nrows + ncols), 0.0);
        m.upper.assign(static_cast<std::size_t>(nrows + ncols), 1e30);
        m.colcount.assign(static_cast<std::size_t>(ncols), 0);
        m.qcolcount.assign(static_cast<std::size_t>(ncols) + 1, 0);
        m.qcolcount.back() = 1;
        m.cost.assign(static_cast<std::size_t>(ncols), 0.0);
    }
    void entry(int32_t j, int32_t i, double v) { // columns in order
        m.rowind.push_back(i);
        m.values.push_back(v);
        ++m.colcount[static_cast<std::size_t>(j - 1)];
        ++m.nnz;
        m.qcolcount.back() = m.nnz + 1;
    }
    void names(const std::vector<std::string> &rows, const std::vector<std::string> &cols,
               const std::vector<std::string> &sets) {
        std::string all;
        m.rownames.clear();
        m.colnames.clear();
        for (const auto &r : rows) {
            m.rownames.push_back(static_cast<int64_t>(all.size()));
            all += r;
        }
        m.rownames.push_back(static_cast<int64_t>(all.size()));
        for (const auto &c : cols) {
            m.colnames.push_back(static_cast<int64_t>(all.size()));
            all += c;
        }
        m.colnames.push_back(static_cast<int64_t>(all.size()));
        for (int k = 0; k < 5; ++k) {
            m.setnames[k] = static_cast<int64_t>(all.size());
            all += sets[static_cast<std::size_t>(k)];
        }
        m.setnames[5] = static_cast<int64_t>(all.size());
        m.names.assign(all.begin(), all.end());
        m.namelen = static_cast<int64_t>(all.size());
        m.colkind.assign(static_cast<std::size_t>(m.ncols), 0);
    }
};

std::string firstline(const std::string &s) { return s.substr(0, s.find('\n')); }

} // namespace

TEST(Write, TheLayoutFollowsTheNamesAndNumbers) {
    folder d;
    struct item {
        const char *what;
        std::string col;
        double cost;
        int32_t asked;
        int32_t status;
        const char *message; // the start of it, or the layout written ("fixed", "free")
        double rhs = 4;
    };
    const std::vector<item> table = {
        {"short names, short numbers", "X", 1.5, mps::wauto, 0, "fixed"},
        {"a long name", "LONGCOLUMNNAME", 1.5, mps::wauto, 0, "free"},
        {"a long number", "X", 1.0 / 3, mps::wauto, 0, "free"},
        {"free asked", "X", 1.5, mps::wfree, 0, "free"},
        {"fixed asked, a long name", "LONGCOLUMNNAME", 1.5, mps::wfixed, -1,
         "Name does not fit fixed columns: column 1 'LONGCOLUMNNAME'"},
        {"fixed asked, a long number", "X", 1.0 / 3, mps::wfixed, -1,
         "Number does not fit fixed columns: column X cost 0.3333333333333333"},
        {"a name with a blank, fixed", "X Y", 1.0 / 3, mps::wfixed, -1,
         "Number does not fit fixed columns: column X Y cost"},
        {"a name with a blank, auto", "X Y", 1.0 / 3, mps::wauto, -1,
         "Name can't be written in free format: column 1 'X Y'"},
        {"a name starting with a blank", " X", 1.5, mps::wfixed, -1,
         "Name does not fit fixed columns: column 1"},
        {"a name with a tab", "X\tY", 1.5, mps::wauto, -1, "Name can't be written in free format: column 1"},
        {"a number that no text holds", "X", 1.5, mps::wauto, -1,
         "Number can't be written: row LIM right-hand side", 5e-324},
        {"a NaN", "X", std::nan(""), mps::wfree, -1, "Number can't be written: column X cost nan"},
    };
    for (const item &t : table) {
        SCOPED_TRACE(t.what);
        built b(1, 1);
        b.entry(1, 1, 2.0);
        b.m.cost[0] = t.cost;
        b.m.lower[1] = -1e30; // an L row
        b.m.upper[1] = 0;
        b.m.rhs[0] = t.rhs;
        b.names({"LIM"}, {t.col}, {"P", "COST", "RHS", "", ""});
        const std::string out = d.at("t.mps");
        std::ofstream(out) << "old\n";
        const mps::wresult w = mpsrt::writemodel(b.m, out, t.asked);
        EXPECT_EQ(w.status, t.status) << msg(w);
        if (t.status == 0) {
            EXPECT_EQ(w.layout == mps::wfree ? "free" : "fixed", std::string(t.message));
            EXPECT_EQ(firstline(slurpfile(out)).ends_with(" FREE"), w.layout == mps::wfree);
            const model back = mpsrt::readmodel(out);
            EXPECT_EQ(mpsrt::differ(b.m, back), "");
        } else {
            EXPECT_EQ(msg(w).rfind(t.message, 0), 0u) << msg(w);
            EXPECT_EQ(slurpfile(out), "old\n") << "the file is left as it was";
        }
        EXPECT_EQ(d.count(), 1u) << "no temporary file left";
    }
}

// Rows from their bounds; a pair that no row type gives exactly is written
// with its right-hand side moved, so that the two sides stay.
TEST(Write, RowTypesRangesAndTheGeneralPair) {
    folder d;
    const double inf = 1e30;
    struct item {
        double lo, up, rhs;
        bool exact;
    };
    const std::vector<item> table = {{-inf, inf, 3, true},   {0, 0, 3, true},    {-inf, 0, 3, true},
                                     {0, inf, 3, true},      {-2.5, 0, 3, true}, {0, 2.5, 3, true},
                                     {-1, 2, 3, false},      {1, inf, 3, false}, {-inf, -1, 3, false},
                                     {-inf, inf, 1e20, true}};
    for (const item &t : table) {
        SCOPED_TRACE(std::to_string(t.lo) + " " + std::to_string(t.up));
        built b(1, 1);
        b.entry(1, 1, 1.0);
        b.m.rhs[0] = t.rhs;
        b.m.lower[1] = t.lo;
        b.m.upper[1] = t.up;
        b.m.cost[0] = 1;
        const mps::wresult w = mpsrt::writemodel(b.m, d.at("r.mps"));
        ASSERT_EQ(w.status, 0) << msg(w);
        const model back = mpsrt::readmodel(d.at("r.mps"));
        ASSERT_EQ(back.status, 0) << back.message;
        if (t.exact) {
            EXPECT_TRUE(mpsrt::same(back.rhs[0], t.rhs) && mpsrt::same(back.lower[1], t.lo) &&
                        mpsrt::same(back.upper[1], t.up));
        } else {
            // The same sides: rhs + lo and rhs + up.
            auto side = [&](double r, double v) { return std::fabs(v) == inf ? v : r + v; };
            EXPECT_EQ(side(back.rhs[0], back.lower[1]), side(t.rhs, t.lo));
            EXPECT_EQ(side(back.rhs[0], back.upper[1]), side(t.rhs, t.up));
        }
    }
    // A right-hand side at 1e16 or more makes a row free on reading: such
    // an E row can't be written.
    built b(1, 1);
    b.m.rhs[0] = 1e17;
    b.m.upper[1] = 0;
    const mps::wresult w = mpsrt::writemodel(b.m, d.at("r.mps"));
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(msg(w).rfind("Number can't be written: row R1 right-hand side", 0), 0u) << msg(w);
}

// Names: generated when none are given, R1.. and C1.., OBJ, and the sets
// RHS, RNG, BND; the sense and the objective constant kept.
TEST(Write, GeneratedNamesSenseAndConstant) {
    folder d;
    built b(2, 3);
    b.entry(1, 1, 1.0);
    b.entry(2, 2, -2.0);
    b.entry(3, 1, 4.0);
    b.m.cost = {1, 0, -3};
    b.m.rhs = {5, 6};
    b.m.lower[3] = -1e30; // row 1: L
    b.m.lower[4] = -2;    // row 2: L with range 2
    b.m.upper[4] = 0;
    b.m.lower[0] = -1; // column 1: LO
    b.m.upper[1] = 7;  // column 2: UP
    b.m.objrhs = 2.5;
    b.m.sense = -1;
    ASSERT_EQ(mpsrt::writemodel(b.m, d.at("g.mps")).status, 0);
    const std::string text = slurpfile(d.at("g.mps"));
    EXPECT_NE(text.find("OBJSENSE\n    MAX\n"), std::string::npos);
    const model back = mpsrt::readmodel(d.at("g.mps"));
    ASSERT_EQ(back.status, 0) << back.message;
    EXPECT_EQ(back.row(1), "R1");
    EXPECT_EQ(back.row(2), "R2");
    EXPECT_EQ(back.col(3), "C3");
    EXPECT_EQ(back.set(0), "PROBLEM");
    EXPECT_EQ(back.set(1), "OBJ");
    EXPECT_EQ(back.set(2), "RHS");
    EXPECT_EQ(back.set(3), "RNG");
    EXPECT_EQ(back.set(4), "BND");
    EXPECT_EQ(back.sense, -1);
    EXPECT_EQ(back.objrhs, 2.5);
    model arrays = back; // the arrays alone: b has no names or kinds
    arrays.rownames.clear();
    arrays.colkind.clear();
    EXPECT_EQ(mpsrt::differ(b.m, arrays), "");
}

// Kinds: marker columns as marker lines, integer columns outside markers
// with LI/UI, BV; without marker columns, markers put in around integer
// columns that no bound named (the peers' model) or none at all when every
// integer column has a bound record.
TEST(Write, IntegerColumnsReadBackWithTheirKinds) {
    folder d;
    const std::string head = "NAME          K\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n";
    auto col = [](const char *name, const char *v) { return mpstest::rec("", name, "R1", v) + "\n"; };
    const std::string org = mpstest::rec("", "M1", "'MARKER'", "", "'INTORG'") + "\n";
    const std::string end = mpstest::rec("", "M2", "'MARKER'", "", "'INTEND'") + "\n";
    const std::vector<std::string> files = {
        head + org + col("X", "1") + col("Y", "2") + end + col("Z", "3") + "RHS\nENDATA\n",
        head + col("X", "1") + org + end + col("Y", "2") +
            "RHS\nBOUNDS\n UI BND       Y                  4\n"
            " BV BND       X                  1\nENDATA\n",
        head + org + col("X", "1") + end + col("Y", "2") +
            "RHS\nBOUNDS\n LI BND       Y                  2\n UP BND       X                  9\nENDATA\n",
        head + col("X", "1") + col("Y", "2") + "RHS\nBOUNDS\n UI BND       Y                  4\nENDATA\n",
    };
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        mpstest::tempfile t(f);
        const model a = mpsrt::readmodel(t.path());
        ASSERT_EQ(a.status, 0) << a.message;
        ASSERT_EQ(mpsrt::writemodel(a, d.at("k.mps")).status, 0);
        EXPECT_EQ(mpsrt::differ(a, mpsrt::readmodel(d.at("k.mps"))), "") << slurpfile(d.at("k.mps"));
    }
    // The peers' model: no marker column, integer columns flagged, those
    // that no bound named at [0, 1]. Written with markers put in, named
    // apart from the columns beside them.
    built b(1, 3);
    b.entry(1, 1, 1.0);
    b.entry(2, 1, 1.0);
    b.entry(3, 1, 1.0);
    b.m.lower[3] = -1e30;
    b.m.upper[3] = 0;
    b.names({"R1"}, {"MARKER", "Y", "Z"}, {"P", "OBJ", "", "", ""});
    b.m.colkind = {MPSINP_KIND_INTEGER, MPSINP_KIND_INTEGER | MPSINP_KIND_BOUNDED, 0};
    b.m.upper[0] = 1;
    b.m.upper[1] = 5;
    ASSERT_EQ(mpsrt::writemodel(b.m, d.at("p.mps")).status, 0);
    const std::string text = slurpfile(d.at("p.mps"));
    EXPECT_NE(text.find("    MARKER1   'MARKER'                 'INTORG'\n    MARKER    R1"),
              std::string::npos)
        << text;
    // Read back in the routine's model: marker columns around X and Y,
    // which are integer.
    const model back = mpsrt::readmodel(d.at("p.mps"));
    ASSERT_EQ(back.status, 0) << back.message;
    ASSERT_EQ(back.ncols, 5);
    EXPECT_EQ(back.colkind[0], MPSINP_KIND_MARKER);
    EXPECT_EQ(back.colkind[1], MPSINP_KIND_INTEGER);
    EXPECT_EQ(back.colkind[2], MPSINP_KIND_INTEGER | MPSINP_KIND_BOUNDED);
    EXPECT_EQ(back.colkind[3], MPSINP_KIND_MARKER);
    EXPECT_EQ(back.colkind[4], 0);
    EXPECT_EQ(back.upper[2], 5);
}

// Files: a folder that does not exist, a path that is a folder, an output
// that fails as it is written (/dev/full): status -1, the message, and
// nothing left behind.
TEST(Write, FilesThatCantBeWritten) {
    folder d;
    built b(0, 1);
    struct item {
        std::string path;
        const char *message;
    };
    const std::vector<item> table = {{d.at("no/such/folder/x.mps"), "Can't write file: "},
                                     {d.dir, "Can't write file: "},
                                     {"", "Can't write file: "}};
    for (const item &t : table) {
        const mps::wresult w = mpsrt::writemodel(b.m, t.path);
        EXPECT_EQ(w.status, -1);
        std::string want = std::string(t.message) + t.path.substr(0, 80);
        want.erase(want.find_last_not_of(' ') + 1);
        EXPECT_EQ(msg(w), want);
    }
    if (fs::exists("/dev/full")) {
        const mps::wresult w = mpsrt::writemodel(b.m, "/dev/full");
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(msg(w), "Write error: /dev/full");
    }
    EXPECT_EQ(d.count(), 0u);
    // A stream is written directly, in the layout found by a dry run.
    if (fs::exists("/dev/null")) {
        b.m.cost[0] = 1.0 / 3;
        const mps::wresult w = mpsrt::writemodel(b.m, "/dev/null");
        EXPECT_EQ(w.status, 0) << msg(w);
        EXPECT_EQ(w.layout, mps::wfree);
    }
}

// Arguments that would lead the writer outside the arrays are refused.
TEST(Write, WrongArgumentsAreRefused) {
    folder d;
    struct item {
        const char *what;
        void (*spoil)(model &);
        const char *message;
    };
    const std::vector<item> table = {
        {"a row number past nrows", [](model &m) { m.rowind[0] = 3; },
         "Wrong arguments: row number of entry 1"},
        {"a count past nnz", [](model &m) { m.colcount[0] = 5; }, "Wrong arguments: colcount of column 1"},
        {"a negative count", [](model &m) { m.nrows = -1; }, "Wrong arguments: a negative count"},
        {"a name offset backwards", [](model &m) { m.colnames[1] = 0; },
         "Wrong arguments: the offset of column name"},
    };
    for (const item &t : table) {
        SCOPED_TRACE(t.what);
        built b(2, 1);
        b.entry(1, 1, 1.0);
        b.names({"A", "B"}, {"X"}, {"", "OBJ", "", "", ""});
        t.spoil(b.m);
        const mps::wresult w = mpsrt::writemodel(b.m, d.at("w.mps"));
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(msg(w).rfind(t.message, 0), 0u) << msg(w);
        EXPECT_EQ(d.count(), 0u);
    }
}

// Names no file can hold as they are: two columns one after the other with
// one name (which would read as one column, as the columns of two F rows
// of one name would), a marker column named 'MARKER'.
TEST(Write, NamesThatNoFileHolds) {
    folder d;
    built b(1, 2);
    b.entry(1, 1, 1.0);
    b.entry(2, 1, 2.0);
    b.m.lower[2] = -1e30;
    b.m.upper[2] = 0;
    b.names({"R"}, {"X", "X"}, {"P", "OBJ", "", "", ""});
    mps::wresult w = mpsrt::writemodel(b.m, d.at("n.mps"));
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(msg(w), "Column with the name of the column before it can't be written: column 2 'X'");
    b.names({"R"}, {"X", "'MARKER'"}, {"P", "OBJ", "", "", ""});
    b.m.colkind[1] = MPSINP_KIND_MARKER;
    b.m.colcount = {2, 0};
    w = mpsrt::writemodel(b.m, d.at("n.mps"));
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(msg(w), "Marker column named 'MARKER' can't be written: column 2");
    EXPECT_EQ(d.count(), 0u);
}

// Rows or columns apart that share a name would read back as one: every
// record naming it goes to the first (found by fuzzing: an F row named as
// the objective, two rows R1). Marker columns, which no record names, may
// share a name.
TEST(Write, NamesMetTwiceAreRefused) {
    struct tcase {
        std::vector<std::string> rows, cols;
        const char *message; // null: written
    };
    const tcase cases[] = {
        {{"R", "S", "R"}, {"X", "Y", "Z"}, "Row with the name of another row can't be written: row 3 'R'"},
        {{"R", "OBJ", "S"},
         {"X", "Y", "Z"},
         "Row with the name of another row can't be written: row 2 'OBJ'"},
        {{"R", "S", "T"},
         {"X", "Y", "X"},
         "Column with the name of another column can't be written: column 3 'X'"},
        {{"R", "S", "T"}, {"X", "Y", "Z"}, nullptr},
    };
    for (const tcase &t : cases) {
        folder d;
        built b(3, 3);
        for (int32_t j = 1; j <= 3; ++j)
            b.entry(j, j, 1.0);
        b.names(t.rows, t.cols, {"P", "OBJ", "", "", ""});
        const mps::wresult w = mpsrt::writemodel(b.m, d.at("n.mps"));
        if (t.message) {
            EXPECT_EQ(w.status, -1);
            EXPECT_EQ(msg(w), t.message);
            EXPECT_EQ(d.count(), 0u);
        } else {
            EXPECT_EQ(w.status, 0) << msg(w);
        }
    }
    // Two marker columns of one name, an integer column between.
    built b(1, 3);
    b.entry(2, 1, 1.0);
    b.names({"R"}, {"M", "X", "M"}, {"P", "OBJ", "", "", ""});
    b.m.colkind = {MPSINP_KIND_MARKER, MPSINP_KIND_INTEGER, MPSINP_KIND_MARKER};
    folder d;
    const mps::wresult w = mpsrt::writemodel(b.m, d.at("m.mps"));
    EXPECT_EQ(w.status, 0) << msg(w);
}
