// test_lookahead.cpp - warming the name tables ahead of the records changes
// no result.
//
// From a row or column capacity of 32768 on, the reader warms the names of
// the next lines and keeps where those lines start, which the line reader
// then uses instead of searching for their ends. Every bundled file and
// every Netlib file is read with row and column capacities 32767 (nothing
// warmed) and 32768 (every section warmed), and every array is compared: a
// line start kept one byte off moves or cuts a record, and shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;
namespace fs = std::filesystem;

namespace {

int64_t linesof(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    int64_t n = 0;
    for (std::string line; std::getline(f, line);)
        ++n;
    return n;
}

// The part of each array that a call with status 0 writes.
struct outputs {
    int32_t status, nrows, ncols, nnz, nqcols, nqnz;
    std::string message;
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
};

template <class T> std::vector<T> head(const std::vector<T> &v, int64_t n) {
    return n <= 0 ? std::vector<T>() : std::vector<T>(v.begin(), v.begin() + std::min<int64_t>(n, v.size()));
}

outputs readwith(const std::string &path, int32_t cap) {
    const int64_t lines = linesof(path);
    call c(cap, cap, static_cast<int32_t>(4 * lines + 100));
    c.run(path);
    EXPECT_TRUE(c.guardsintact()) << path;
    outputs o{c.status, c.nrows, c.ncols, c.nnz, c.nqcols, c.nqnz, c.message, {}, {}, {}, {}, {}, {}, {}, {}};
    if (c.status != 0)
        return o;
    o.rowind = head(c.rowind, c.nnz + c.nqnz);
    o.values = head(c.values, c.nnz + c.nqnz);
    o.colcount = head(c.colcount, c.ncols);
    o.qcolcount = head(c.qcolcount, c.ncols + 1);
    o.rhs = head(c.rhs, c.nrows);
    o.lower = head(c.lower, c.ncols + c.nrows);
    o.upper = head(c.upper, c.ncols + c.nrows);
    o.cost = head(c.cost, c.ncols);
    return o;
}

// Compares bit for bit where it matters: the two reads must agree in
// everything, values included.
void expectsame(const outputs &cold, const outputs &warm, const std::string &path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(cold.status, 0) << cold.message;
    EXPECT_EQ(warm.status, cold.status) << warm.message;
    EXPECT_EQ(warm.message, cold.message);
    EXPECT_EQ(warm.nrows, cold.nrows);
    EXPECT_EQ(warm.ncols, cold.ncols);
    EXPECT_EQ(warm.nnz, cold.nnz);
    EXPECT_EQ(warm.nqcols, cold.nqcols);
    EXPECT_EQ(warm.nqnz, cold.nqnz);
    EXPECT_EQ(warm.rowind, cold.rowind);
    EXPECT_EQ(warm.values, cold.values);
    EXPECT_EQ(warm.colcount, cold.colcount);
    EXPECT_EQ(warm.qcolcount, cold.qcolcount);
    EXPECT_EQ(warm.rhs, cold.rhs);
    EXPECT_EQ(warm.lower, cold.lower);
    EXPECT_EQ(warm.upper, cold.upper);
    EXPECT_EQ(warm.cost, cold.cost);
}

} // namespace

TEST(Lookahead, BundledFilesReadTheSameWarmedOrNot) {
    std::vector<std::string> files = mpsfilesin(MPSINP_TESTDATA);
    for (const std::string &f : mpsfilesin(MPSINP_EXAMPLES))
        files.push_back(f);
    ASSERT_GE(files.size(), 5u);
    for (const std::string &f : files)
        expectsame(readwith(f, 32767), readwith(f, 32768), f);
}

// Each Netlib file that the tests know; skipped with its name when the
// Netlib folder does not hold it.
class LookaheadNetlib : public ::testing::TestWithParam<netlibfile> {};

TEST_P(LookaheadNetlib, ReadsTheSameWarmedOrNot) {
    const std::string path = netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << netlibmissing(GetParam().name);
    expectsame(readwith(path, 32767), readwith(path, 32768), path);
}

INSTANTIATE_TEST_SUITE_P(Lookahead, LookaheadNetlib, ::testing::ValuesIn(netlibfiles()),
                         [](const auto &info) { return netlibtestname(info.param); });
