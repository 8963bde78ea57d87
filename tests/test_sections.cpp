// test_sections.cpp - linear programmes: the ROWS, COLUMNS, RHS, RANGES and
// BOUNDS sections and the completion pass, through whole calls.
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"

using namespace mpstest;

namespace {

constexpr double inf = 1.0e30;

// Row bounds, behind the column bounds.
double rowlo(const call &c, int i) { return c.lower[c.ncols + i - 1]; }
double rowup(const call &c, int i) { return c.upper[c.ncols + i - 1]; }

// NAME and a ROWS section with the objective COST and the given rows.
std::string head(std::initializer_list<std::string> rows) {
    std::string s = "NAME          TEST\nROWS\n N  COST\n";
    for (const auto &r : rows)
        s += r + "\n";
    return s;
}

} // namespace

TEST(Lp, WorkedExampleElementByElement) {
    call c = readmps(join({"NAME          SMALL", "ROWS", rec(" N", "COST"), rec(" L", "LIM1"),
                           rec(" G", "LIM2"), "COLUMNS", rec("", "X1", "COST", "1.0", "LIM1", "1.0"),
                           rec("", "X1", "LIM2", "1.0"), rec("", "X2", "COST", "2.0", "LIM1", "1.0"), "RHS",
                           rec("", "RHS", "LIM1", "4.0", "LIM2", "1.0"), "BOUNDS",
                           rec(" UP", "BND", "X1", "4.0"), "ENDATA"}),
                     5, 5, 20);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.message, std::string(99, ' '));
    EXPECT_EQ(c.nrows, 2);
    EXPECT_EQ(c.ncols, 2);
    EXPECT_EQ(c.nnz, 3);
    EXPECT_EQ(c.nqcols, 0);
    EXPECT_EQ(c.nqnz, 0);
    EXPECT_EQ((std::vector<int32_t>(c.rowind.begin(), c.rowind.begin() + 3)),
              (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ((std::vector<double>(c.values.begin(), c.values.begin() + 3)), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(c.colcount[0], 2);
    EXPECT_EQ(c.colcount[1], 1);
    EXPECT_EQ(c.qcolcount[0], 0);
    EXPECT_EQ(c.qcolcount[1], 0);
    EXPECT_EQ(c.qcolcount[2], 4);
    EXPECT_EQ((std::vector<double>(c.cost.begin(), c.cost.begin() + 5)),
              (std::vector<double>{1, 2, 0, 0, 0}));
    EXPECT_EQ(c.rhs[0], 4.0);
    EXPECT_EQ(c.rhs[1], 1.0);
    EXPECT_EQ((std::vector<double>(c.lower.begin(), c.lower.begin() + 4)),
              (std::vector<double>{0, 0, -inf, 0}));
    EXPECT_EQ((std::vector<double>(c.upper.begin(), c.upper.begin() + 4)),
              (std::vector<double>{4, inf, 0, inf}));
    // Nothing past what the call returns is written.
    for (int k = 4; k <= 20; ++k)
        EXPECT_EQ(c.ri(k), isent) << k;
    for (int k = 3; k <= 5; ++k) {
        EXPECT_EQ(c.rhs[k - 1], dsent);
        EXPECT_EQ(c.colcount[k - 1], isent);
    }
    for (int k = 5; k <= 10; ++k)
        EXPECT_EQ(c.lo(k), dsent);
    EXPECT_EQ(c.qcolcount[3], isent);
    EXPECT_TRUE(c.guardsintact());
}

TEST(Lp, ExampleFileUsesEverySection) {
    call c = readmps(examplefile("example.mps"), 5, 5, 20);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nrows, 4);
    EXPECT_EQ(c.ncols, 4);
    EXPECT_EQ(c.nnz, 8);
    // LIM1 is an L row with range 2.5; MYEQN an E row whose range changes
    // nothing; X3 free, X4 minus-infinity to 0.
    EXPECT_EQ(rowlo(c, 1), -2.5);
    EXPECT_EQ(rowup(c, 1), 0.0);
    EXPECT_EQ(rowlo(c, 3), 0.0);
    EXPECT_EQ(rowup(c, 3), 0.0);
    EXPECT_EQ(c.lo(2), -1.0);
    EXPECT_EQ(c.up(2), 1.0);
    EXPECT_EQ(c.lo(3), -inf);
    EXPECT_EQ(c.up(3), inf);
    EXPECT_EQ(c.lo(4), -inf);
    EXPECT_EQ(c.up(4), 0.0);
    EXPECT_EQ(c.rhs[3], 9.5);
}

// Every failure message of the linear sections, on all 99 characters, with
// the counts it leaves behind.
TEST(Lp, FailureMessages) {
    struct tcase {
        const char *what;
        std::string file;
        int32_t mr, mc, mz;
        const char *text;
        int32_t nrows, ncols;
    } cases[] = {
        {"too many rows", head({" L  R1", " G  R2", " E  R3"}) + "COLUMNS\n", 2, 5, 20, "To many rows.", 3,
         0},
        {"no objective", "NAME\nROWS\n L  R1\nCOLUMNS\n", 5, 5, 20, "No objective function !", 1, 0},
        {"no rows at all", "NAME\nROWS\nCOLUMNS\n", 5, 5, 20, "No objective function !", 0, 0},
        {"too many columns",
         head({" L  R1"}) + join({"COLUMNS", rec("", "A", "R1", "1"), rec("", "B", "R1", "1"),
                                  rec("", "C", "R1", "1"), rec("", "D", "R1", "1"), "RHS", "ENDATA"}),
         5, 3, 20, "To many columns", 1, 4},
        {"too many entries",
         head({" L  R1", " L  R2"}) +
             join({"COLUMNS", rec("", "A", "R1", "1", "R2", "1"), rec("", "B", "R1", "1", "R2", "1"),
                   rec("", "C", "R1", "1"), "RHS"}),
         5, 5, 4, "To many nonzeros", 2, 3},
        {"end of file in ROWS", head({" L  R1"}), 5, 5, 20, "Wrong MPS file", 1, 0},
        {"end of file in COLUMNS", head({" L  R1"}) + "COLUMNS\n" + rec("", "A", "R1", "1") + "\n", 5, 5, 20,
         "Wrong MPS file", 1, 1},
        {"BOUNDS right after COLUMNS",
         head({" L  R1"}) +
             join({"COLUMNS", rec("", "A", "R1", "1"), "BOUNDS", rec(" UP", "B", "A", "1"), "ENDATA"}),
         5, 5, 20, "Wrong MPS file", 1, 4},
        {"end of file in RHS", head({" L  R1"}) + "COLUMNS\nRHS\n", 5, 5, 20, "Wrong MPS file", 1, 0},
        {"end of file in RANGES", head({" L  R1"}) + "COLUMNS\nRHS\nRANGES\n", 5, 5, 20, "Wrong MPS file", 1,
         0},
        {"end of file in BOUNDS", head({" L  R1"}) + "COLUMNS\nRHS\nBOUNDS\n", 5, 5, 20, "Wrong MPS file", 1,
         0},
        {"RANGES after BOUNDS", head({" L  R1"}) + "COLUMNS\nRHS\nBOUNDS\nRANGES\n", 5, 5, 20,
         "Wrong MPS file", 1, 0},
        {"QMATRIX opens nothing", head({}) + "COLUMNS\nRHS\nQMATRIX\n", 5, 5, 20, "Wrong MPS file", 0, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        call c = readmps(tc.file, tc.mr, tc.mc, tc.mz);
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.message, text99(tc.text));
        EXPECT_EQ(c.nrows, tc.nrows);
        EXPECT_EQ(c.ncols, tc.ncols);
        // A failure that stops the reading writes no count, no row bound and
        // no nnz.
        EXPECT_EQ(c.nnz, isent);
        for (std::size_t k = 0; k < c.colcount.size(); ++k)
            ASSERT_EQ(c.colcount[k], isent);
        for (int k = std::max(c.ncols, 0) + 1; k <= tc.mc + tc.mr; ++k) {
            ASSERT_EQ(c.lo(k), dsent) << k;
            ASSERT_EQ(c.up(k), dsent) << k;
        }
        EXPECT_TRUE(c.guardsintact());
    }
}

TEST(Rows, TypeCodes) {
    // Each row's type shows in its bounds: L (-inf, 0), G (0, inf), E (0, 0),
    // free (-inf, inf).
    struct tcase {
        const char *code;
        double lo, up;
    } cases[] = {
        {" L ", -inf, 0}, {"  L", -inf, 0}, {" G ", 0, inf},    {"  G", 0, inf},    {" E ", 0, 0},
        {"  E", 0, 0},    {" EQ", 0, 0},    {" N ", -inf, inf}, {"  N", -inf, inf}, {" F ", 0, 0},
        {" X ", 0, inf},  {" l ", 0, inf},  {" n ", 0, inf},    {"N  ", 0, inf},    {"   ", 0, inf},
        {" EX", 0, inf},  {" LE", 0, inf},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(std::string("code '") + tc.code + "'");
        call c = readmps(head({std::string(tc.code) + " R1"}) + "COLUMNS\nRHS\nENDATA\n");
        ASSERT_EQ(c.status, 0) << c.msg();
        ASSERT_EQ(c.nrows, 1);
        EXPECT_EQ(rowlo(c, 1), tc.lo);
        EXPECT_EQ(rowup(c, 1), tc.up);
    }
}

TEST(Rows, ObjectiveAndRowNumbering) {
    // The first N row is the objective; a later one is a free row of its own.
    // A header inside ROWS is a G row named after columns 5 to 12.
    call c = readmps(join({"NAME", "ROWW", " N", " N  OBJ2", "RANGES", "RHS", " L  LAST", "COLUMNS",
                           rec("", "X", "", "", "", ""), rec("", "X", "OBJ2", "3", "ES", "4"),
                           rec("", "X", "LAST", "5", "        ", "6"), "RHS", "ENDATA"}));
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nrows, 4); // OBJ2, "ES", blank (from RHS), LAST
    EXPECT_EQ(c.nnz, 3);
    // The objective row's name is blank: values of blank row names are
    // skipped, so cost stays 0.
    EXPECT_EQ(c.cost[0], 0.0);
    EXPECT_EQ(c.ri(1), 1);
    EXPECT_EQ(c.ri(2), 2);
    EXPECT_EQ(c.ri(3), 4);
    EXPECT_EQ(rowlo(c, 1), -inf); // free row
    EXPECT_EQ(rowup(c, 2), inf);  // G row from the RANGES header
    EXPECT_EQ(rowlo(c, 4), -inf); // L
}

TEST(Rows, CostClearedOnceHeaderAccepted) {
    // Cleared for all maxcols elements, even when the section then fails.
    call c = readmps(head({" L  R1", " L  R2"}) + "COLUMNS\n", 1, 6, 5);
    EXPECT_EQ(c.message, text99("To many rows."));
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(c.cost[j], 0.0);
    EXPECT_EQ(c.cost[6], dsent); // guard
}

TEST(Rows, SameNameTwiceFindsTheLaterRow) {
    call c = readmps(head({" L  R", " G  R"}) +
                     join({"COLUMNS", rec("", "X", "R", "2"), "RHS", rec("", "B", "R", "7"), "ENDATA"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.nrows, 2);
    EXPECT_EQ(c.ri(1), 2);
    EXPECT_EQ(c.rhs[0], 0.0);
    EXPECT_EQ(c.rhs[1], 7.0);
}

TEST(Rows, RowNamedLikeTheObjectiveSendsItsValuesToCost) {
    call c = readmps(head({" L  COST", " L  R1"}) + join({"COLUMNS", rec("", "X", "COST", "5", "R1", "1"),
                                                          "RHS", rec("", "B", "COST", "9"), "ENDATA"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.nrows, 2);
    EXPECT_EQ(c.cost[0], 5.0);
    EXPECT_EQ(c.nnz, 1);
    EXPECT_EQ(c.ri(1), 2);
    EXPECT_EQ(c.rhs[0], 0.0); // RHS of the objective's name is not stored
}

TEST(Columns, EntriesCostsAndDuplicates) {
    call c = readmps(head({" L  R1", " G  R2", " N  FREE"}) +
                     join({"COLUMNS",
                           // first record with a blank field 2: no column yet
                           rec("", "", "R1", "9", "COST", "9"),
                           // A: objective 0.0 then 3.0 (the non-zero stands), then 4.0
                           rec("", "A", "COST", "0", "R1", "1"), rec("", "A", "COST", "3", "R1", "8"),
                           rec("", "A", "COST", "4", "R2", "2"),
                           // B: zero tolerance, unknown row, free row
                           rec("", "B", "R1", "1e-16", "R2", "-1e-16"),
                           rec("", "B", "R1", "2e-16", "NOROW", "5"), rec("", "B", "FREE", "6"),
                           // marker line: an empty column named MARKER
                           "    MARKER                 'MARKER'                 'INTORG'",
                           // A again: a new column with a number of its own
                           rec("", "A", "R2", "7", "COST", "1.5"), "RHS", rec("", "RHS", "R1", "1"), "BOUNDS",
                           rec(" UP", "BND", "A", "2"), "ENDATA"}));
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.ncols, 4);
    EXPECT_EQ(c.nnz, 5);
    std::vector<int32_t> cc(c.colcount.begin(), c.colcount.begin() + 4);
    EXPECT_EQ(cc, (std::vector<int32_t>{2, 2, 0, 1}));
    std::vector<int32_t> ri(c.rowind.begin(), c.rowind.begin() + 5);
    EXPECT_EQ(ri, (std::vector<int32_t>{1, 2, 1, 3, 2}));
    std::vector<double> v(c.values.begin(), c.values.begin() + 5);
    EXPECT_EQ(v, (std::vector<double>{1, 2, 2e-16, 6, 7}));
    std::vector<double> cost(c.cost.begin(), c.cost.begin() + 4);
    EXPECT_EQ(cost, (std::vector<double>{3, 0, 0, 1.5}));
    // The bound goes to the later column named A.
    EXPECT_EQ(c.up(1), inf);
    EXPECT_EQ(c.up(4), 2.0);
    EXPECT_EQ(c.cost[4], 0.0);
}

TEST(Columns, CapacityTestComesBeforeDuplicateTest) {
    // Five entries fill maxnz = 5; the next pair for a row in the table
    // fails even though it is a duplicate in its column.
    std::string cols = join({"COLUMNS", rec("", "A", "R1", "1", "R2", "1"),
                             rec("", "B", "R1", "1", "R2", "1"), rec("", "C", "R1", "1")});
    call c =
        readmps(head({" L  R1", " L  R2"}) + cols + rec("", "C", "R1", "2") + "\nRHS\nENDATA\n", 5, 5, 5);
    EXPECT_EQ(c.message, text99("To many nonzeros"));
    EXPECT_EQ(c.ncols, 3);
    // Pairs for the objective, zero values and unknown rows never fail it.
    call d =
        readmps(head({" L  R1", " L  R2"}) + cols +
                    join({rec("", "C", "COST", "2", "NOROW", "1"), rec("", "C", "R2", "0"), "RHS", "ENDATA"}),
                5, 5, 5);
    EXPECT_EQ(d.status, 0) << d.msg();
    EXPECT_EQ(d.nnz, 5);
    EXPECT_EQ(d.cost[2], 2.0);
}

TEST(Columns, RhsRightAfterColumnsHeader) {
    call c = readmps(head({" L  R1", " E  R2"}) + "COLUMNS\nRHS\nENDATA\n", 5, 5, 20);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.ncols, 0);
    EXPECT_EQ(c.nnz, 0);
    EXPECT_EQ(c.rhs[0], 0.0);
    EXPECT_EQ(c.rhs[1], 0.0);
    EXPECT_EQ(c.qcolcount[0], 1);
    // Row bounds start at element 1 when there are no columns.
    EXPECT_EQ(c.lo(1), -inf);
    EXPECT_EQ(c.up(1), 0.0);
    EXPECT_EQ(c.lo(2), 0.0);
    EXPECT_EQ(c.up(2), 0.0);
    EXPECT_EQ(c.lo(3), dsent);
}

TEST(Rhs, SetsAndValues) {
    std::string body =
        join({"COLUMNS", rec("", "X", "R1", "1"), "RHS", rec("", "SET1", "R1", "1", "R2", "2"),
              rec("", "SET2", "R1", "99", "R3", "99"), rec("", "SET1", "R3", "1e30", "COST", "5"),
              rec("", "SET1", "R2", "0", "NOROW", "4"),
              "RHS", // a second header is a record of the set named "    "
              "QMATRIX", "ENDATA"});
    call c = readmps(head({" L  R1", " G  R2", " E  R3"}) + body);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.rhs[0], 1.0);
    EXPECT_EQ(c.rhs[1], 0.0); // the later pair stands, 0.0 included
    EXPECT_EQ(c.rhs[2], 1e30);
    EXPECT_EQ(c.cost[0], 0.0);
    // rhs >= 1e16 makes the E row free; the value itself is kept.
    EXPECT_EQ(rowlo(c, 3), -inf);
    EXPECT_EQ(rowup(c, 3), inf);

    // A blank set name in the first record: only blank-named records count.
    call d = readmps(head({" L  R1", " G  R2"}) +
                     join({"COLUMNS", "RHS", rec("", "", "R1", "3"), rec("", "B", "R2", "4"),
                           rec("", "", "R2", "5"), "ENDATA"}));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.rhs[0], 3.0);
    EXPECT_EQ(d.rhs[1], 5.0);
}

TEST(Rhs, LargeNegativeRhsKeepsTheType) {
    call c = readmps(head({" L  R1", " G  R2", " E  R3"}) +
                     join({"COLUMNS", "RHS", rec("", "B", "R1", "-1e20", "R2", "1e16"),
                           rec("", "B", "R3", "9.9e15"), "ENDATA"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(rowlo(c, 1), -inf);
    EXPECT_EQ(rowup(c, 1), 0.0);
    EXPECT_EQ(rowlo(c, 2), -inf); // free from 1e16 on
    EXPECT_EQ(rowup(c, 2), inf);
    EXPECT_EQ(rowlo(c, 3), 0.0);
    EXPECT_EQ(c.rhs[1], 1e16);
}

TEST(Ranges, ValuesAndRowBounds) {
    struct tcase {
        const char *type, *value;
        double lo, up;
    } cases[] = {
        {" L", "4", -4, 0},     {" G", "4", 0, 4},           {" G", "-5", 0, -5},
        {" L", "-3", 3, 0},     {" G", "0", 0, 0},           {" L", "1e-16", 0, 0},
        {" L", "-1e-16", 0, 0}, {" G", "2e-16", 0, 2e-16},   {" E", "3", 0, 0},
        {" G", "1e16", 0, inf}, {" G", "9.9e15", 0, 9.9e15}, {" L", "-1e20", -inf, 0},
        {" N", "3", -inf, inf},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(std::string(tc.type) + " " + tc.value);
        call c = readmps(head({rec(tc.type, "R1"), " L  R2"}) +
                         join({"COLUMNS", "RHS", "RANGES", rec("", "RNG", "R1", tc.value, "COST", "5"),
                               rec("", "OTHER", "R2", "7"), "ENDATA"}));
        ASSERT_EQ(c.status, 0) << c.msg();
        EXPECT_EQ(rowlo(c, 1), tc.lo);
        EXPECT_EQ(rowup(c, 1), tc.up);
        EXPECT_EQ(rowlo(c, 2), -inf); // the other set is passed over
    }
}

TEST(Ranges, LaterValueStandsAndBoundsMayFollow) {
    call c = readmps(head({" G  R1"}) +
                     join({"COLUMNS", rec("", "X", "R1", "1"), "RHS", "RANGES", rec("", "RNG", "R1", "2"),
                           rec("", "RNG", "R1", "6"), "BOUNDS", rec(" UP", "B", "X", "3"), "ENDATA"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(rowup(c, 1), 6.0);
    EXPECT_EQ(c.up(1), 3.0);
}

TEST(Bounds, EveryType) {
    struct tcase {
        const char *type, *value;
        double lo, up;
    } cases[] = {
        {" UP", "7", 0, 7},          {" UP", "1e16", 0, inf},
        {" UP", "9e15", 0, 9e15},    {" UP", "", 0, 0},
        {" BV", "1", 0, 1},          {" BV", "", 0, 0},
        {" BV", "1e17", 0, inf},     {" LO", "-2", -2, inf},
        {" LO", "-1e16", -inf, inf}, {" LO", "-9.9e15", -9.9e15, inf},
        {" LO", "1e20", 1e20, inf},  {" FX", "3", 3, 3},
        {" FX", "1e20", 1e20, 1e20}, {" FX", "-1e20", -1e20, -1e20},
        {" MI", "5", -inf, 0},       {" FR", "5", -inf, inf},
        {" PL", "5", 0, inf},        {"UP ", "5", 0, inf},
        {" up", "5", 0, inf},        {" XX", "5", 0, inf},
        {" UI", "5", 0, inf},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(std::string(tc.type) + " " + tc.value);
        call c =
            readmps(head({" L  R1"}) + join({"COLUMNS", rec("", "X", "R1", "1"), rec("", "Y", "R1", "1"),
                                             "RHS", "BOUNDS", rec(tc.type, "BND", "X", tc.value), "ENDATA"}));
        ASSERT_EQ(c.status, 0) << c.msg();
        EXPECT_EQ(c.lo(1), tc.lo);
        EXPECT_EQ(c.up(1), tc.up);
        EXPECT_EQ(c.lo(2), 0.0);
        EXPECT_EQ(c.up(2), inf);
    }
}

TEST(Bounds, SetsOrderAndLastRecordWins) {
    call c = readmps(
        head({" L  R1"}) +
        join({"COLUMNS", rec("", "X", "R1", "1"), rec("", "Y", "R1", "1"), rec("", "Z", "R1", "1"), "RHS",
              "BOUNDS", rec(" UP", "BND1", "NOCOL", "1"), // unknown column: still chooses BND1
              rec(" UP", "BND2", "X", "9"), rec(" UP", "BND1", "X", "7"), rec(" MI", "BND1", "X"),
              rec(" FX", "BND1", "Y", "2"), rec(" UP", "BND1", "Y", "5"), rec(" LO", "BND1", "Z", "1"),
              rec(" UP", "BND1", "Z", "-5"), rec(" LO", "BND1", "Z", "-6"), "ENDATA"}));
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.lo(1), -inf);
    EXPECT_EQ(c.up(1), 0.0);
    EXPECT_EQ(c.lo(2), 2.0);
    EXPECT_EQ(c.up(2), 5.0);
    EXPECT_EQ(c.lo(3), -6.0);
    EXPECT_EQ(c.up(3), -5.0);
}

TEST(Bounds, RangesHeaderAfterBoundsBecomesTheSetName) {
    // The RANGES line is the first BOUNDS record: its field 2 ("ES") is the
    // chosen set, so the records of set BND are passed over.
    call c =
        readmps(head({" L  R1"}) + join({"COLUMNS", rec("", "X", "R1", "1"), "RHS", "BOUNDS", "RANGES",
                                         rec(" UP", "BND", "X", "4"), rec(" UP", "ES", "X", "3"), "ENDATA"}));
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.up(1), 3.0);
}

TEST(Completion, InconsistentBounds) {
    // Two bad columns, one message; colcount untouched, qcolcount left as
    // start positions; a fixed column passes.
    call c =
        readmps(head({" L  R1"}) + join({"COLUMNS", rec("", "X", "R1", "1"), rec("", "Y", "R1", "1"),
                                         rec("", "Z", "R1", "1"), "RHS", "BOUNDS", rec(" LO", "B", "X", "5"),
                                         rec(" UP", "B", "X", "4"), rec(" FX", "B", "Y", "3"),
                                         rec(" UP", "B", "Z", "-5"), "ENDATA"}),
                5, 5, 20);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message, text99("Inconsistent bounds"));
    EXPECT_EQ(c.nnz, 3); // the F-row step finished
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(c.colcount[j], isent);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(c.qcolcount[j], 4);
    for (int k = 4; k <= 10; ++k)
        EXPECT_EQ(c.lo(k), dsent);
    EXPECT_TRUE(c.guardsintact());
}

TEST(Completion, NoColumnsNoRows) {
    call c = readmps("NAME\nROWS\n N  OBJ\nCOLUMNS\nRHS\nENDATA\n", 2, 2, 4);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.nrows, 0);
    EXPECT_EQ(c.ncols, 0);
    EXPECT_EQ(c.nnz, 0);
    EXPECT_EQ(c.qcolcount[0], 1);
    EXPECT_EQ(c.colcount[0], isent);
    EXPECT_EQ(c.lo(1), dsent);
}

TEST(Lp, LinesAfterEndataChangeNothing) {
    std::string base = head({" L  R1"}) + join({"COLUMNS", rec("", "X", "R1", "1"), "RHS", "ENDATA"});
    call a = readmps(base);
    call b = readmps(base + "garbage\n\x1a\xff\xfe" + std::string(100000, 'z'));
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.lower, b.lower);
}

TEST(Lp, CrLfAndCtrlZFilesReadTheSame) {
    std::string base = examplefile("example.mps");
    std::string crlf;
    for (char ch : base)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string cut = base.substr(0, base.rfind("ENDATA")) + "ENDATA\x1a trailing";
    call a = readmps(base), b = readmps(crlf), c = readmps(cut);
    ASSERT_EQ(a.status, 0);
    for (const call *x : {&b, &c}) {
        EXPECT_EQ(x->status, 0);
        EXPECT_EQ(x->values, a.values);
        EXPECT_EQ(x->lower, a.lower);
        EXPECT_EQ(x->upper, a.upper);
        EXPECT_EQ(x->rhs, a.rhs);
    }
}

// A row table of 32768 rows and more is rebuilt in bucket order when ROWS
// ends; from a capacity of 32768 on, the lines ahead are warmed. Files of
// 32767 and 33000 rows, each read with its exact capacity and a larger
// one: rows of three naming shapes, one name given to two rows, a name no
// row has in every column, right-hand sides for every third row. Every
// entry must land on its row, the twice-named row's under its later number.
TEST(Lp, LargeRowTablesFindEveryRow) {
    const int ncols = 2000, twice = 20000; // row 20000 is named as row 10
    auto rowname = [&](int i) {
        char buf[16];
        const int k = i == twice ? 10 : i;
        std::snprintf(buf, sizeof buf, k % 3 == 0 ? "R%07d" : k % 3 == 1 ? "x%d" : "%dZ", k);
        return std::string(buf);
    };
    for (const int nrows : {32767, 33000}) {
        SCOPED_TRACE(std::to_string(nrows) + " rows");
        // column j: the twice-named row, a name no row has, ten other rows
        std::vector<std::vector<int>> rows(ncols + 1);
        std::string s = "NAME          LARGE\nROWS\n N  COST\n";
        for (int i = 1; i <= nrows; ++i)
            s += rec(i % 3 == 0 ? " L" : i % 3 == 1 ? " G" : " E", rowname(i)) + "\n";
        s += "COLUMNS\n";
        for (int j = 1; j <= ncols; ++j) {
            const std::string col = "C" + std::to_string(j);
            s += rec("", col, rowname(10), "1", "NOSUCH" + std::to_string(j % 50), "2") + "\n";
            rows[j].push_back(twice);
            for (int k = 0; k < 10; k += 2) {
                int r[2];
                for (int h = 0; h < 2; ++h) {
                    r[h] = 1 + (j * 7919 + (k + h) * 3001) % nrows;
                    if (r[h] == 10 || r[h] == twice)
                        ++r[h]; // rows 10 and 20000 share one name
                    rows[j].push_back(r[h]);
                }
                s +=
                    rec("", col, rowname(r[0]), std::to_string(k + 3), rowname(r[1]), std::to_string(k + 4)) +
                    "\n";
            }
        }
        s += "RHS\n";
        for (int i = 1; i <= nrows; i += 3)
            s += rec("", "RHS", rowname(i), std::to_string(i % 1000 + 1)) + "\n";
        s += "ENDATA\n";
        const tempfile f(s);
        for (const int32_t cap : {nrows, 50000}) {
            SCOPED_TRACE("capacity " + std::to_string(cap));
            call c(cap, ncols, ncols * 12);
            c.run(f.path());
            ASSERT_EQ(c.status, 0) << c.msg();
            ASSERT_EQ(c.nrows, nrows);
            ASSERT_EQ(c.nnz, ncols * 11); // the name no row has is skipped
            int wrong = 0;
            for (int j = 1; j <= ncols; ++j)
                for (int k = 0; k < 11; ++k) {
                    const int at = 11 * (j - 1) + k + 1;
                    const double v = k == 0 ? 1.0 : k + 2.0;
                    if ((c.ri(at) != rows[j][k] || c.val(at) != v) && ++wrong <= 5)
                        ADD_FAILURE()
                            << "column " << j << " entry " << k + 1 << ": row " << c.ri(at) << " value "
                            << c.val(at) << ", want row " << rows[j][k] << " value " << v;
                }
            EXPECT_EQ(wrong, 0);
            for (int i = 1; i <= nrows; ++i) {
                // row 10's right-hand side goes to row 20000, which has its name
                const int from = i == 10 ? 0 : i == twice ? 10 : i;
                const double want = from % 3 == 1 ? from % 1000 + 1 : 0.0;
                if (c.rhs[i - 1] != want && ++wrong <= 5)
                    ADD_FAILURE() << "rhs of row " << i << ": " << c.rhs[i - 1] << ", want " << want;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(c.guardsintact());
        }
    }
}
