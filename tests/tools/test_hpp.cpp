// test_hpp.cpp - the C++ layer: the first pass counts what the routine will
// read, the chosen capacities are never too small, and read() returns
// exactly what a call with ample capacities returns.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "mpsinp.hpp"

namespace {

std::string writefile(const std::string &name, const std::string &text) {
    std::string path = testing::TempDir() + "mpsinp_hpp_" + name + ".mps";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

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

struct countcase {
    const char *name;
    std::string text;
    int64_t rowrecs, frows, colrecs, quadrecs;
    int32_t status; // of the routine with ample capacities
};

// ROWS with N, G and F rows; used by several cases.
const std::string rows = "ROWS\n N  OBJ\n G  R1\n F  R2\n";
const std::string cols = "COLUMNS\n"
                         "    X         OBJ                1.0   R1                 1.0\n"
                         "    Y         R1                 1.0   R2                 1.0\n";
const std::string quad = "QUADOBJ\n"
                         "    X         X                  1.0   Y                  0.5\n"
                         "    Y         Y                  2.0\n";

const countcase countcases[] = {
    {"plain", "NAME P\n" + rows + cols + "RHS\nENDATA\n", 3, 1, 2, 0, 0},
    {"quadratic", "NAME P\n" + rows + cols + "RHS\n" + quad + "ENDATA\n", 3, 1, 2, 2, 0},
    // A carriage return before the line feed is dropped: " F\r" is an F row.
    {"crlf",
     "NAME P\r\nROWS\r\n N  OBJ\r\n F\r\nCOLUMNS\r\n    X         OBJ                "
     "1.0\r\nRHS\r\nENDATA\r\n",
     2, 1, 1, 0, 0},
    // A carriage return elsewhere is a character: " F\rX" is no F row.
    {"cr inside", "NAME P\nROWS\n N  OBJ\n F\rX\nCOLUMNS\nRHS\nENDATA\n", 2, 0, 0, 0, 0},
    // Comments ("*" in columns 1-3) and blank lines are no records; a "*"
    // in column 4 before NAME is a comment too.
    {"comments", "COL*\n* c\nNAME P\n\n*ROWS\nROWS\n N  OBJ\n  *x\n   \nCOLUMNS\n* x\nRHS\nENDATA\n", 1, 0, 0,
     0, 0},
    // A header the section does not end at is one of its records.
    {"bounds in columns", "NAME P\nROWS\n N  OBJ\nCOLUMNS\nBOUNDS\n UP BND       X    1.0\nENDATA\n", 1, 0, 3,
     0, -1},
    {"columns in rows", "NAME P\nROWS\n N  OBJ\nRHS\nRANGES\nCOLUMNS\nRHS\nENDATA\n", 3, 0, 0, 0, 0},
    {"qmatrix opens nothing", "NAME P\n" + rows + cols + "RHS\nQMATRIX\n    X         X     1.0\nENDATA\n", 3,
     1, 2, 0, 0},
    {"ranges after bounds", "NAME P\n" + rows + cols + "RHS\nBOUNDS\nRANGES\n" + quad + "ENDATA\n", 3, 1, 2,
     2, 0},
    // A Ctrl-Z ends the file: what follows is never read.
    {"ctrl-z", "NAME P\n" + rows + cols + "RHS\nEND\x1a" + "ATA\n" + quad, 3, 1, 2, 0, 0},
    {"ctrl-z first", "NAME P\n" + rows + "\x1a" + cols + "RHS\nENDATA\n", 3, 1, 0, 0, -1},
    // Lines after ENDATA change nothing.
    {"after endata", "NAME P\n" + rows + cols + "RHS\nENDATA\n" + cols + quad, 3, 1, 2, 0, 0},
    {"no name", "\nNAME P\n" + rows + cols + "RHS\nENDATA\n", 0, 0, 0, 0, -1},
    {"no rows header", "NAME P\nCOLUMNS\n" + cols + "RHS\nENDATA\n", 0, 0, 0, 0, -1},
    {"no end", "NAME P\n" + rows + cols + "RHS\n" + quad, 3, 1, 2, 2, -1},
    // The last line needs no line feed.
    {"last line", "NAME P\n" + rows + cols + "RHS\n" + quad + "ENDATA", 3, 1, 2, 2, 0},
};

void PrintTo(const countcase &k, std::ostream *os) { *os << k.name; }

class counting : public testing::TestWithParam<countcase> {};

TEST_P(counting, countsAndMatchesAmpleCapacities) {
    const countcase &k = GetParam();
    std::string name = k.name;
    for (char &ch : name)
        if (ch == ' ')
            ch = '_';
    std::string path = writefile(name, k.text);
    mpsio::counts n = mpsio::count(path);
    EXPECT_TRUE(n.opened);
    EXPECT_EQ(n.rowrecs, k.rowrecs);
    EXPECT_EQ(n.frows, k.frows);
    EXPECT_EQ(n.colrecs, k.colrecs);
    EXPECT_EQ(n.quadrecs, k.quadrecs);

    mpsio::problem counted = mpsio::read(path, 1.0e30);
    mpsio::problem ample = mpsio::read(path, mpsio::capacities{1000, 1000, 1000}, 1.0e30);
    EXPECT_TRUE(counted.called);
    EXPECT_EQ(ample.status, k.status) << ample.message;
    expectsame(counted, ample);
}

INSTANTIATE_TEST_SUITE_P(files, counting, testing::ValuesIn(countcases), [](const auto &info) {
    std::string s = info.param.name;
    for (char &ch : s)
        if (ch == ' ' || ch == '-')
            ch = '_';
    return s;
});

// Every COLUMNS and QUADOBJ record with two entries, and an F row: the
// counted capacities are all used but the one position the quadratic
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
    EXPECT_EQ(p.cap.maxrows, p.nrows + 1); // the objective's record

    mpsio::capacities less = p.cap;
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

TEST(read, warningKeepsStatusZero) {
    mpsio::problem p = mpsio::read(MPSINP_SOURCE "/tests/tools/data/qp_duplicate.mps");
    EXPECT_TRUE(p.ok());
    EXPECT_TRUE(p.warning());
    EXPECT_EQ(p.message, "Duplicate entry in Quadobj:X        Y");
}

TEST(read, failuresComeBackAsValues) {
    mpsio::problem p = mpsio::read(testing::TempDir() + "mpsinp_hpp_missing.mps");
    EXPECT_TRUE(p.called);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.message.rfind("File not found:", 0), 0u);

    p = mpsio::read(std::string(100, 'x'));
    EXPECT_FALSE(p.called);
    EXPECT_EQ(p.status, -1);

    p = mpsio::read(std::string("a\0b", 3));
    EXPECT_FALSE(p.called);

    // Negative capacities are the routine's to refuse.
    p = mpsio::read(MPSINP_SOURCE "/examples/example.mps", mpsio::capacities{-1, 5, 5});
    EXPECT_TRUE(p.called);
    EXPECT_EQ(p.status, -1);
    EXPECT_TRUE(p.rhs.empty());
}

TEST(read, blanksAroundThePath) {
    // The routine drops leading and trailing blanks; the first pass must too.
    mpsio::problem p = mpsio::read("  " MPSINP_SOURCE "/tests/data/qp_small.mps  ");
    EXPECT_TRUE(p.ok()) << p.message;
    EXPECT_EQ(p.cap.maxnz, 19);
}

} // namespace
