// test_netlib.cpp - real files. Every Netlib file of tests/netlib.tsv that
// the Netlib folder holds reads with status 0 and the counts another reader
// found for it; several are compared value by value with a plain
// whitespace-splitting reader written here, which holds for these
// well-formed files. A file that is not there is skipped, by its name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support.h"

using namespace mpstest;
namespace fs = std::filesystem;

namespace {

// Stands for no bound. It is a finite number, so compare can test a missing bound with plain
// equality.
constexpr double inf = 1.0e30;

// What a simple reader makes of a well-formed file with no blanks in names.
struct simple {
    // nrows leaves out the objective and nnz leaves out its coefficients, which go to cost. rowind
    // holds row numbers from 1, while the vectors themselves are indexed from 0.
    int nrows = 0, ncols = 0, nnz = 0;
    std::vector<int> rowind;
    std::vector<double> values, cost, rhs, lower, upper, rowlo, rowup;
    std::vector<int> colcount;
};

// Reads in one pass, so it needs ROWS before COLUMNS and both before RHS and BOUNDS: the later
// sections size their arrays by the counts reached so far. Every RHS and BOUNDS line must name its
// set.
simple simpleread(const std::string &path) {
    simple s;
    std::ifstream f(path);
    std::string line, section, obj, rhsset, bndset, cur;
    std::map<std::string, int> row, col;
    std::vector<char> type;
    std::vector<std::map<int, double>> cols;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '*')
            continue;
        std::istringstream in(line);
        std::vector<std::string> t;
        for (std::string w; in >> w;)
            t.push_back(w);
        if (t.empty())
            continue;
        // A header starts in the first place of the line and a data line starts with a blank. Data
        // of a section without a branch below is passed over.
        if (line[0] != ' ') {
            section = t[0];
            if (section == "ENDATA")
                break;
            continue;
        }
        if (section == "ROWS") {
            // Only the first N row becomes the objective. A later N row gets a number and counts
            // like any other row.
            if (t[0] == "N" && obj.empty()) {
                obj = t[1];
                continue;
            }
            row[t[1]] = ++s.nrows;
            type.push_back(t[0][0]);
        } else if (section == "COLUMNS") {
            // Marker lines stand among the columns and would otherwise be counted as one.
            if (t.size() >= 3 && t[1] == "'MARKER'")
                continue;
            if (t[0] != cur) {
                cur = t[0];
                col[cur] = ++s.ncols;
                cols.emplace_back();
                s.cost.push_back(0.0);
            }
            // Name and value pairs follow the column name: five words give pairs at k = 1 and k =
            // 3.
            for (std::size_t k = 1; k + 1 < t.size(); k += 2) {
                double v = std::strtod(t[k + 1].c_str(), nullptr);
                // Looking a name up with count first keeps row[] from adding an unknown name as
                // row 0. Zeros are dropped, so nnz counts nonzero entries only.
                if (t[k] == obj)
                    s.cost.back() = v;
                else if (row.count(t[k]) && v != 0.0)
                    cols.back().emplace(row[t[k]], v);
            }
        } else if (section == "RHS") {
            // The first set named is the one used; lines of other sets are ignored.
            if (rhsset.empty())
                rhsset = t[0], s.rhs.assign(s.nrows, 0.0);
            for (std::size_t k = 1; k + 1 < t.size() && t[0] == rhsset; k += 2)
                if (row.count(t[k]))
                    s.rhs[row[t[k]] - 1] = std::strtod(t[k + 1].c_str(), nullptr);
        } else if (section == "BOUNDS") {
            if (s.lower.empty())
                s.lower.assign(s.ncols, 0.0), s.upper.assign(s.ncols, inf), bndset = t[1];
            if (t[1] != bndset)
                continue;
            int j = col[t[2]] - 1;
            double v = t.size() > 3 ? std::strtod(t[3].c_str(), nullptr) : 0.0;
            // Lines apply in file order and later ones overwrite. MI also sets the upper bound to
            // 0, so UP 4 then MI ends as -1e30 to 0, but MI then UP 4 as -1e30 to 4.
            if (t[0] == "UP")
                s.upper[j] = v;
            else if (t[0] == "LO")
                s.lower[j] = v;
            else if (t[0] == "FX")
                s.lower[j] = s.upper[j] = v;
            else if (t[0] == "FR")
                s.lower[j] = -inf, s.upper[j] = inf;
            else if (t[0] == "MI")
                s.lower[j] = -inf, s.upper[j] = 0.0;
            else if (t[0] == "PL")
                s.upper[j] = inf;
        }
    }
    // A file without an RHS section has zero right-hand sides.
    if (s.rhs.empty())
        s.rhs.assign(s.nrows, 0.0);
    if (s.lower.empty())
        s.lower.assign(s.ncols, 0.0), s.upper.assign(s.ncols, inf);
    // Entries keep the order of the file within a column; a map sorts them,
    // so compare column by column as sets of (row, value).
    for (auto &c : cols) {
        s.colcount.push_back(static_cast<int>(c.size()));
        for (auto &[r, v] : c) {
            s.rowind.push_back(r);
            s.values.push_back(v);
        }
        s.nnz += static_cast<int>(c.size());
    }
    // Row limits are relative to the right-hand side, which stays in rhs: an L row with rhs 80
    // gets -1e30 to 0, a G row 0 to 1e30, an E row 0 to 0. From 1e16 on, the right-hand side frees
    // the row on both sides.
    for (int i = 0; i < s.nrows; ++i) {
        char ty = type[i];
        bool freed = s.rhs[i] >= 1e16;
        s.rowlo.push_back(ty == 'L' || ty == 'N' || freed ? -inf : 0.0);
        s.rowup.push_back(ty == 'G' || ty == 'N' || freed ? inf : 0.0);
    }
    return s;
}

call readfile(const std::string &path, int32_t mr, int32_t mc, int32_t mz) {
    call c(mr, mc, mz);
    c.run(path);
    return c;
}

// The capacities are exactly the counts of the plain reader, so the call must manage without a
// spare place. The counts are asserted first because the loops below index both results by them.
void compare(const std::string &path) {
    simple s = simpleread(path);
    call c = readfile(path, s.nrows, s.ncols, s.nnz);
    ASSERT_EQ(c.status, 0) << c.msg();
    ASSERT_EQ(c.nrows, s.nrows);
    ASSERT_EQ(c.ncols, s.ncols);
    ASSERT_EQ(c.nnz, s.nnz);
    int pos = 0;
    for (int j = 0; j < s.ncols; ++j) {
        ASSERT_EQ(c.colcount[j], s.colcount[j]) << "column " << j + 1;
        std::map<int, double> got;
        for (int k = 0; k < s.colcount[j]; ++k)
            got[c.rowind[pos + k]] = c.values[pos + k];
        // A row missing from got reads as 0.0, which no stored value equals, so it fails here.
        for (int k = 0; k < s.colcount[j]; ++k)
            ASSERT_EQ(got[s.rowind[pos + k]], s.values[pos + k]) << "column " << j + 1;
        pos += s.colcount[j];
        EXPECT_EQ(c.cost[j], s.cost[j]) << "cost " << j + 1;
        EXPECT_EQ(c.lower[j], s.lower[j]) << "lower " << j + 1;
        EXPECT_EQ(c.upper[j], s.upper[j]) << "upper " << j + 1;
        EXPECT_EQ(c.qcolcount[j], 0);
    }
    // Row limits follow the column bounds in lower and upper: with 32 columns, row 1 is at index
    // 32.
    for (int i = 0; i < s.nrows; ++i) {
        EXPECT_EQ(c.rhs[i], s.rhs[i]) << "rhs " << i + 1;
        EXPECT_EQ(c.lower[s.ncols + i], s.rowlo[i]) << "row " << i + 1;
        EXPECT_EQ(c.upper[s.ncols + i], s.rowup[i]) << "row " << i + 1;
    }
    EXPECT_TRUE(c.guardsintact());
}

} // namespace

TEST(Netlib, BundledFilesMatchAPlainReader) {
    for (const char *name : {"afiro.mps", "adlittle.mps"}) {
        SCOPED_TRACE(name);
        compare(std::string(MPSINP_TESTDATA) + "/" + name);
    }
}

TEST(Netlib, AfiroFigures) {
    // Read off the file by hand: 27 rows, 32 columns, 83 entries; the RHS
    // section gives X50 310, X51 300, X05 80, X17 80, X27 500, R23 44, X40 500.
    call c = readfile(std::string(MPSINP_TESTDATA) + "/afiro.mps", 27, 32, 83);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nrows, 27);
    EXPECT_EQ(c.ncols, 32);
    EXPECT_EQ(c.nnz, 83);
    double sum = 0;
    int nonzero = 0;
    for (int i = 0; i < 27; ++i) {
        sum += c.rhs[i];
        nonzero += c.rhs[i] != 0.0;
    }
    // Count and sum do not depend on the row order, and whole numbers this small add up exactly in
    // a double, to 1814.
    EXPECT_EQ(nonzero, 7);
    EXPECT_EQ(sum, 310 + 300 + 80 + 80 + 500 + 44 + 500);
}

// Each Netlib file that the tests know, read with the counts of another
// reader as capacities; one test per file, skipped with the file's name
// when the Netlib folder does not hold it.
class NetlibFile : public ::testing::TestWithParam<netlibfile> {};

TEST_P(NetlibFile, ReadsWithTheCountsOfAnotherReader) {
    const netlibfile &f = GetParam();
    const std::string path = netlibpath(f.name);
    if (path.empty())
        GTEST_SKIP() << netlibmissing(f.name);
    call c = readfile(path, f.rows, f.cols, f.nnz);
    EXPECT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.message, std::string(99, ' '));
    EXPECT_EQ(c.nrows, f.rows);
    EXPECT_EQ(c.ncols, f.cols);
    EXPECT_EQ(c.nnz, f.nnz);
    EXPECT_TRUE(c.guardsintact());
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibFile, ::testing::ValuesIn(netlibfiles()),
                         [](const auto &info) { return netlibtestname(info.param); });

// Several of them, value by value against the plain reader above.
class NetlibPlain : public ::testing::TestWithParam<netlibfile> {};

TEST_P(NetlibPlain, MatchesAPlainReader) {
    const std::string path = netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << netlibmissing(GetParam().name);
    compare(path);
}

std::vector<netlibfile> plainfiles() {
    std::vector<netlibfile> out;
    for (const netlibfile &f : netlibfiles())
        for (const char *name : {"25fv47.mps", "80bau3b.mps", "greenbea.mps", "perold.mps", "shell.mps",
                                 "stair.mps", "box1.mps", "galenet.mps", "woodinfe.mps", "etamacro.mps"})
            if (f.name == name)
                out.push_back(f);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibPlain, ::testing::ValuesIn(plainfiles()),
                         [](const auto &info) { return netlibtestname(info.param); });
