// test_quadratic.cpp - quadratic programmes: rows of type F turned into
// columns, and the QUADOBJ section.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <sstream>

#include "core/message.h"
#include "support.h"

using namespace mpstest;

namespace {

constexpr double inf = 1.0e30;

// Rows R1..R8 with F rows 2, 5 and 7; columns X01..X10 with three entries
// each in the other rows: 30 entries.
std::string frowfile(const std::string &tail) {
    std::string s = "NAME\nROWS\n N  OBJ\n";
    for (int i = 1; i <= 8; ++i)
        s += rec(i == 2 || i == 5 || i == 7 ? " F" : " L", "R" + std::to_string(i)) + "\n";
    s += "COLUMNS\n";
    const int others[] = {1, 3, 4, 6, 8};
    for (int j = 1; j <= 10; ++j) {
        std::string name = j < 10 ? "X0" + std::to_string(j) : "X10";
        for (int e = 0; e < 3; ++e)
            s += rec("", name, "R" + std::to_string(others[(j + e) % 5]), std::to_string(j * 10 + e)) + "\n";
    }
    return s + "RHS\n" + rec("", "RHS", "R2", "5") + "\n" + tail;
}

// Columns A, B, C (1, 2, 3) with one matrix entry each, then the given
// QUADOBJ records.
std::string abc(std::initializer_list<std::string> quad, const std::string &end = "ENDATA") {
    std::string s = join({"NAME", "ROWS", " N  OBJ", " L  R1", "COLUMNS", rec("", "A", "R1", "1"),
                          rec("", "B", "R1", "1"), rec("", "C", "R1", "1"), "RHS", "QUADOBJ"});
    for (const auto &q : quad)
        s += q + "\n";
    return s + end + "\n";
}

std::vector<int32_t> ivec(const std::vector<int32_t> &v, int from, int to) {
    return std::vector<int32_t>(v.begin() + from - 1, v.begin() + to);
}
std::vector<double> dvec(const std::vector<double> &v, int from, int to) {
    return std::vector<double>(v.begin() + from - 1, v.begin() + to);
}

} // namespace

TEST(Frows, TenColumnsThirtyEntriesThreeFRows) {
    call c = readmps(frowfile("ENDATA\n"), 10, 20, 50);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.ncols, 13);
    EXPECT_EQ(c.nnz, 33);
    EXPECT_EQ(c.nqcols, 3);
    EXPECT_EQ(c.nqnz, 3);
    EXPECT_EQ(ivec(c.rowind, 31, 36), (std::vector<int32_t>{2, 5, 7, 11, 12, 13}));
    EXPECT_EQ(dvec(c.values, 31, 36), (std::vector<double>{-1, -1, -1, 1, 1, 1}));
    EXPECT_EQ(ivec(c.colcount, 11, 13), (std::vector<int32_t>{1, 1, 1}));
    std::vector<int32_t> q(13, 0);
    q[10] = q[11] = q[12] = 1;
    EXPECT_EQ(ivec(c.qcolcount, 1, 13), q);
    EXPECT_EQ(c.qcolcount[13], 37);
    for (int j = 11; j <= 13; ++j) {
        EXPECT_EQ(c.lo(j), -inf);
        EXPECT_EQ(c.up(j), inf);
        EXPECT_EQ(c.cost[j - 1], 0.0);
    }
    // The F rows are equality rows now; their rhs is kept.
    for (int i : {2, 5, 7}) {
        EXPECT_EQ(c.lo(13 + i), 0.0);
        EXPECT_EQ(c.up(13 + i), 0.0);
    }
    EXPECT_EQ(c.rhs[1], 5.0);
    EXPECT_EQ(c.lo(14), -inf); // R1 is an L row
    EXPECT_EQ(c.ri(37), isent);
    EXPECT_TRUE(c.guardsintact());
}

TEST(Frows, FRowWithoutEntriesStillGetsItsColumn) {
    call c = readmps(join({"NAME", "ROWS", " N  OBJ", " F  R1", "COLUMNS", "RHS", "ENDATA"}), 1, 1, 3);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.ncols, 1);
    EXPECT_EQ(c.nnz, 1);
    EXPECT_EQ(c.ri(1), 1);
    EXPECT_EQ(c.val(1), -1.0);
    EXPECT_EQ(c.ri(2), 1);
    EXPECT_EQ(c.val(2), 1.0);
    EXPECT_EQ(c.qcolcount[0], 1);
    EXPECT_EQ(c.qcolcount[1], 3);
    EXPECT_TRUE(c.guardsintact());
}

// The capacity messages of the F-row step: the whole line, the number
// right-aligned in 8 positions, and the ncols estimate.
TEST(Frows, CapacityMessages) {
    struct tcase {
        const char *what;
        int32_t mc, mz;
        std::string text;
        int32_t ncols;
    } cases[] = {
        // ncols = 10 = maxcols at the first F row (row 2 of 8).
        {"no room for a column", 10, 50, "To many columns. Current max. :      10", 10 + 8 - 2 + 1},
        // after two F columns, the third (row 7) finds ncols = maxcols.
        {"room for two columns", 12, 50, "To many columns. Current max. :      12", 12 + 8 - 7 + 1},
        // the first F entry would take position 31 = maxnz.
        {"entry at maxnz", 20, 31, "To many colnzs. Current max. :      31", 11 + 8 - 2 + 1},
        // the third entry would take position 33 = maxnz.
        {"third entry at maxnz", 20, 33, "To many colnzs. Current max. :      33", 13 + 8 - 7 + 1},
        // the columns and their entries fit, the diagonals (34..36) do not.
        {"diagonals past maxnz", 20, 35, "To many colnzs. Current max. :      35", 13},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        call c = readmps(frowfile("ENDATA\n"), 10, tc.mc, tc.mz);
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.message, text99(tc.text));
        EXPECT_EQ(c.ncols, tc.ncols);
        EXPECT_EQ(c.nnz, isent);
        EXPECT_TRUE(c.guardsintact()) << "wrote past an array";
    }
}

TEST(Frows, NumberField) {
    // Right-aligned in 8 positions; a wider number takes what it needs.
    struct tcase {
        int64_t v;
        const char *field;
    } cases[] = {{0, "       0"}, {500, "     500"}, {12345678, "12345678"}, {2147483647, "2147483647"}};
    for (const auto &tc : cases) {
        char m[99];
        mpsinp_text mt = {m, 99};
        mps::ctx *c = new mps::ctx;
        c->msg = m;
        c->a.message = &mt;
        std::memset(m, '#', sizeof m);
        mps::line().text("N:").number(tc.v).write(*c);
        EXPECT_EQ(std::string(m, 99), text99(std::string("N:") + tc.field));
        delete c;
    }
}

TEST(Quadobj, LowerTriangleInColumnOrder) {
    call c = readmps(abc({rec("", "A", "A", "2.0"), rec("", "A", "B", "1.0"), rec("", "B", "B", "4.0"),
                          rec("", "C", "C", "6.0")}),
                     2, 4, 20);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.message, std::string(99, ' '));
    EXPECT_EQ(c.nnz, 3);
    EXPECT_EQ(c.nqcols, 3);
    EXPECT_EQ(c.nqnz, 4);
    EXPECT_EQ(ivec(c.rowind, 4, 7), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(dvec(c.values, 4, 7), (std::vector<double>{2, 1, 4, 6}));
    EXPECT_EQ(ivec(c.qcolcount, 1, 4), (std::vector<int32_t>{2, 1, 1, 8}));
    EXPECT_EQ(ivec(c.colcount, 1, 3), (std::vector<int32_t>{1, 1, 1}));
}

TEST(Quadobj, RecordsAndWarnings) {
    const std::string b = "B       ", a = "A       ";
    struct tcase {
        const char *what;
        std::vector<std::string> quad;
        int32_t status;
        std::string message;
        std::vector<int32_t> rows; // stored second columns, in order
        std::vector<double> vals;
        std::vector<int32_t> counts; // qcolcount(1..3)
    } cases[] = {
        {"two entries on one record", {rec("", "A", "A", "2", "B", "1")}, 0, "", {1, 2}, {2, 1}, {2, 0, 0}},
        {"blank field 3 ignores the record",
         {rec("", "A", "", "", "B", "1"), rec("", "B", "C", "3")},
         0,
         "",
         {3},
         {3},
         {0, 1, 0}},
        {"above the diagonal",
         {rec("", "B", "A", "1")},
         0,
         "Wrong order of columns in QMATRIX :" + b + " " + a,
         {},
         {},
         {0, 0, 0}},
        {"unknown column",
         {rec("", "A", "NOPE", "1"), rec("", "A", "B", "2")},
         0,
         "Wrong name in QMATRIX :A        NOPE    ",
         {2},
         {2},
         {1, 0, 0}},
        {"unknown first name",
         {rec("", "Q", "A", "1")},
         0,
         "Wrong name in QMATRIX :Q        A       ",
         {},
         {},
         {0, 0, 0}},
        {"duplicate",
         {rec("", "A", "B", "1"), rec("", "A", "B", "5"), rec("", "A", "C", "0")},
         0,
         "Duplicate entry in Quadobj:" + a + " " + b,
         {2, 3},
         {1, 0},
         {2, 0, 0}},
        {"duplicate second entry",
         {rec("", "A", "B", "1", "B", "5")},
         0,
         "Duplicate entry in Quadobj:" + a + " " + b,
         {2},
         {1},
         {1, 0, 0}},
        {"only columns 1 and 3",
         {rec("", "A", "A", "1"), rec("", "C", "C", "2")},
         0,
         "",
         {1, 3},
         {1, 2},
         {1, 0, 1}},
        {"the last warning stands",
         {rec("", "A", "B", "1"), rec("", "A", "B", "1"), rec("", "B", "A", "1"), rec("", "C", "C", "2")},
         0,
         "Wrong order of columns in QMATRIX :" + b + " " + a,
         {2, 3},
         {1, 2},
         {1, 0, 1}},
        {"column order going back",
         {rec("", "B", "B", "1"), rec("", "A", "A", "2"), rec("", "A", "C", "3")},
         -1,
         "Wrong column order in QUADOBJ",
         {2, 1, 3},
         {1, 2, 3},
         {3, 0, 0}}, // the END fill restarts column 2
        {"header after the section",
         {rec("", "A", "A", "1"), "BOUNDS", rec(" UP", "BND", "A", "1")},
         0,
         "Wrong name in QMATRIX :BND      A       ",
         {1},
         {1},
         {1, 0, 0}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        std::string quad;
        for (const auto &q : tc.quad)
            quad += q + "\n";
        std::string file = join({"NAME", "ROWS", " N  OBJ", " L  R1", "COLUMNS", rec("", "A", "R1", "1"),
                                 rec("", "B", "R1", "1"), rec("", "C", "R1", "1"), "RHS", "QUADOBJ"}) +
                           quad + "ENDATA\n";
        call c = readmps(file, 2, 4, 20);
        EXPECT_EQ(c.status, tc.status);
        EXPECT_EQ(c.message, text99(tc.message));
        int n = static_cast<int>(tc.rows.size());
        EXPECT_EQ(c.nqnz, n);
        EXPECT_EQ(ivec(c.rowind, 4, 3 + n), tc.rows);
        EXPECT_EQ(dvec(c.values, 4, 3 + n), tc.vals);
        // The completion pass runs in every case, also after the order error.
        EXPECT_EQ(ivec(c.qcolcount, 1, 3), tc.counts);
        EXPECT_EQ(c.qcolcount[3], 4 + n);
        EXPECT_EQ(c.colcount[0], 1);
        EXPECT_EQ(c.ri(4 + n), isent);
    }
}

TEST(Quadobj, NqcolsCountsColumnRuns) {
    call c = readmps(abc({rec("", "A", "A", "1"), rec("", "B", "B", "1"), rec("", "A", "C", "1")}), 2, 4, 20);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.nqcols, 3);
}

TEST(Quadobj, QmatrixHeaderOpensNothing) {
    // QMATRIX is a record of the RHS section: its field 2 names the set, so
    // the entries that follow are passed over.
    call c = readmps(join({"NAME", "ROWS", " N  OBJ", "COLUMNS", rec("", "A", "OBJ", "1"), "RHS", "QMATRIX",
                           rec("", "A", "A", "2"), "ENDATA"}),
                     2, 4, 20);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.nqnz, 0);
    EXPECT_EQ(c.qcolcount[0], 0);
    EXPECT_EQ(c.qcolcount[1], 1);
}

TEST(Quadobj, CapacityAndEndOfFile) {
    // maxnz = 6 with 3 matrix entries: the entry stored at position 6 ends
    // the call, even when it is the last of the file.
    call c = readmps(abc({rec("", "A", "A", "1"), rec("", "A", "B", "2"), rec("", "B", "B", "3")}), 2, 4, 6);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message, text99("To many nonzeros in Qnzs."));
    EXPECT_EQ(c.nqnz, 3);
    EXPECT_EQ(c.ri(6), 2);
    EXPECT_EQ(c.colcount[0], isent);
    EXPECT_TRUE(c.guardsintact());
    // The matrix filled every position: nothing is stored.
    call d = readmps(abc({rec("", "A", "A", "1")}), 2, 4, 3);
    EXPECT_EQ(d.message, text99("To many nonzeros in Qnzs."));
    EXPECT_EQ(d.nqnz, 0);
    EXPECT_TRUE(d.guardsintact());
    // No ENDATA.
    call e = readmps(abc({rec("", "A", "A", "1")}, ""), 2, 4, 20);
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(e.message, text99("Wrong MPS file"));
}

TEST(Quadobj, FRowsAndQuadobjTogether) {
    // The section's entries come first, column by column; the F columns'
    // diagonal entries follow, each owned by its column.
    std::string quad = join({"QUADOBJ", rec("", "X02", "X02", "4"), rec("", "X02", "X05", "0.5"),
                             rec("", "X07", "X10", "-3"), "ENDATA"});
    call c = readmps(frowfile(quad), 10, 20, 50);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.ncols, 13);
    EXPECT_EQ(c.nnz, 33);
    EXPECT_EQ(c.nqnz, 6);
    EXPECT_EQ(c.nqcols, 2 + 3);
    EXPECT_EQ(ivec(c.rowind, 34, 39), (std::vector<int32_t>{2, 5, 10, 11, 12, 13}));
    EXPECT_EQ(dvec(c.values, 34, 39), (std::vector<double>{4, 0.5, -3, 1, 1, 1}));
    std::vector<int32_t> q(13, 0);
    q[1] = 2;
    q[6] = 1;
    q[10] = q[11] = q[12] = 1;
    EXPECT_EQ(ivec(c.qcolcount, 1, 13), q);
    EXPECT_EQ(c.qcolcount[13], 40);
    int sum = 0;
    for (int j = 0; j < 13; ++j)
        sum += c.qcolcount[j];
    EXPECT_EQ(sum, c.nqnz);
}

TEST(Quadobj, FRowsAndQuadobjNeverWritePastMaxnz) {
    // 33 matrix entries, 3 diagonals, 3 section entries: 39 positions used,
    // and the last stored entry may not take the last position.
    std::string quad = join({"QUADOBJ", rec("", "X02", "X02", "4"), rec("", "X02", "X05", "0.5"),
                             rec("", "X07", "X10", "-3"), "ENDATA"});
    for (int32_t mz = 30; mz <= 41; ++mz) {
        SCOPED_TRACE("maxnz " + std::to_string(mz));
        call c = readmps(frowfile(quad), 10, 20, mz);
        EXPECT_TRUE(c.guardsintact());
        if (mz >= 40) {
            EXPECT_EQ(c.status, 0) << c.msg();
            EXPECT_EQ(c.nqnz, 6);
        } else {
            EXPECT_EQ(c.status, -1);
            std::string m = c.msg();
            EXPECT_TRUE(m.starts_with("To many colnzs. Current max. :") || m == "To many nonzeros in Qnzs.")
                << m;
        }
    }
}

TEST(Quadobj, GeneratedProblemReadsBackExactly) {
    // A few thousand columns with random lower-triangle entries, written
    // here in fixed columns; what comes back must be exactly what was written.
    std::mt19937 rng(12345);
    const int n = 3000;
    auto name = [](int j) {
        char b[9];
        std::snprintf(b, sizeof b, "C%07d", j);
        return std::string(b);
    };
    std::ostringstream f;
    f << "NAME          QPGEN\nROWS\n N  OBJ\n L  R1\nCOLUMNS\n";
    for (int j = 1; j <= n; ++j)
        f << rec("", name(j), "R1", "1") << "\n";
    f << "RHS\nQUADOBJ\n";
    std::map<int, std::vector<std::pair<int, double>>> want;
    int total = 0;
    for (int j = 1; j <= n; ++j) {
        int k = static_cast<int>(rng() % 4);
        std::vector<int> rows;
        for (int e = 0; e < k; ++e) {
            int r = j + static_cast<int>(rng() % static_cast<unsigned>(n - j + 1));
            if (std::find(rows.begin(), rows.end(), r) == rows.end())
                rows.push_back(r);
        }
        for (std::size_t e = 0; e < rows.size(); ++e) {
            int m = static_cast<int>(rng() % 2000000) - 1000000;
            char v[16];
            std::snprintf(v, sizeof v, "%.3f", m / 1000.0);
            want[j].push_back({rows[e], std::strtod(v, nullptr)});
            f << rec("", name(j), name(rows[e]), v) << "\n";
            ++total;
        }
    }
    f << "ENDATA\n";
    call c = readmps(f.str(), 2, n, n + total + 1);
    ASSERT_EQ(c.status, 0) << c.msg();
    ASSERT_EQ(c.nqnz, total);
    int pos = c.nnz + 1;
    for (int j = 1; j <= n; ++j) {
        const auto &w = want[j];
        ASSERT_EQ(c.qcolcount[j - 1], static_cast<int32_t>(w.size())) << "column " << j;
        for (const auto &[r, v] : w) {
            ASSERT_EQ(c.ri(pos), r);
            ASSERT_EQ(c.val(pos), v);
            ++pos;
        }
    }
    EXPECT_EQ(c.nqcols,
              static_cast<int32_t>(want.size() - std::count_if(want.begin(), want.end(),
                                                               [](auto &p) { return p.second.empty(); })));
}

TEST(Quadobj, ExampleFile) {
    call c = readmps(examplefile("qp.mps"), 3, 4, 20);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.ncols, 4);
    EXPECT_EQ(c.nnz, 8);
    EXPECT_EQ(c.nqnz, 6);
    EXPECT_EQ(ivec(c.qcolcount, 1, 5), (std::vector<int32_t>{2, 2, 1, 1, 15}));
    EXPECT_EQ(ivec(c.rowind, 9, 14), (std::vector<int32_t>{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(dvec(c.values, 9, 14), (std::vector<double>{2, -1, 2, -1, 2, 1}));
}

// A column table of 32768 columns and more is sealed when COLUMNS ends;
// from a capacity of 32768 on, the lines ahead are warmed. Files of 32767
// and 33000 columns, each read with its exact capacities and larger ones:
// columns of three naming shapes, one name given to two columns, bounds and
// quadratic entries by name, a name no column has. Every bound and entry
// must land on its column, the twice-named column's under its later number,
// and every upper bound not given must be the default.
TEST(Quadobj, LargeColumnTablesFindEveryColumn) {
    const int twice = 20000; // column 20000 is named as column 10
    auto colname = [&](int j) {
        char buf[16];
        const int k = j == twice ? 10 : j;
        std::snprintf(buf, sizeof buf, k % 3 == 0 ? "C%07d" : k % 3 == 1 ? "y%d" : "%dQ", k);
        return std::string(buf);
    };
    for (const int ncols : {32767, 33000}) {
        SCOPED_TRACE(std::to_string(ncols) + " columns");
        std::string s = "NAME          LARGECOLS\nROWS\n N  COST\n L  R1\n G  R2\nCOLUMNS\n";
        for (int j = 1; j <= ncols; ++j)
            s += rec("", colname(j), j % 2 ? "R1" : "R2", std::to_string(j % 9 + 1)) + "\n";
        s += "RHS\nBOUNDS\n";
        std::vector<double> up(static_cast<std::size_t>(ncols) + 1, inf);
        for (int j = 3; j <= ncols; j += 3) {
            if (j == twice)
                continue;
            s += rec(" UP", "BND", colname(j), std::to_string(j % 100 + 1)) + "\n";
            up[static_cast<std::size_t>(j)] = j % 100 + 1;
        }
        s += rec(" UP", "BND", colname(10), "555") + "\n" + rec(" UP", "BND", "NOSUCH", "7") + "\n";
        up[twice] = 555;
        // Diagonal and next-column entries of every seventh column from 2 on;
        // column 9's second entry names column 10, which is column 20000.
        s += "QUADOBJ\n";
        std::vector<std::vector<int32_t>> quad(static_cast<std::size_t>(ncols) + 1);
        for (int j = 2; j <= ncols; j += 7) {
            if (j + 1 <= ncols) {
                s += rec("", colname(j), colname(j), "2", colname(j + 1), "1") + "\n";
                quad[static_cast<std::size_t>(j)] = {j, j + 1 == 10 ? twice : j + 1};
            } else {
                s += rec("", colname(j), colname(j), "2") + "\n";
                quad[static_cast<std::size_t>(j)] = {j};
            }
        }
        s += rec("", colname(ncols), "NOSUCH", "1") + "\nENDATA\n";
        const tempfile f(s);
        int nq = 0;
        for (const auto &q : quad)
            nq += static_cast<int>(q.size());
        for (const int32_t cap : {ncols, 50000}) {
            SCOPED_TRACE("capacity " + std::to_string(cap));
            call c(2, cap, ncols + nq + 1);
            c.run(f.path());
            ASSERT_EQ(c.status, 0) << c.msg();
            EXPECT_EQ(c.msg().substr(0, 23), "Wrong name in QMATRIX :");
            ASSERT_EQ(c.ncols, ncols);
            ASSERT_EQ(c.nnz, ncols);
            ASSERT_EQ(c.nqnz, nq);
            int wrong = 0;
            for (int j = 1; j <= ncols; ++j) {
                if (c.up(j) != up[static_cast<std::size_t>(j)] && ++wrong <= 5)
                    ADD_FAILURE() << "upper bound of column " << j << ": " << c.up(j) << ", want "
                                  << up[static_cast<std::size_t>(j)];
                if (c.lo(j) != 0.0 && ++wrong <= 5)
                    ADD_FAILURE() << "lower bound of column " << j << ": " << c.lo(j);
            }
            EXPECT_EQ(wrong, 0);
            int at = c.nnz + 1;
            for (int j = 1; j <= ncols; ++j) {
                const auto &want = quad[static_cast<std::size_t>(j)];
                if (c.qcolcount[static_cast<std::size_t>(j - 1)] != static_cast<int32_t>(want.size()) &&
                    ++wrong <= 5)
                    ADD_FAILURE() << "column " << j << ": " << c.qcolcount[static_cast<std::size_t>(j - 1)]
                                  << " quadratic entries, want " << want.size();
                for (int32_t r : want) {
                    if (c.ri(at) != r && ++wrong <= 5)
                        ADD_FAILURE() << "quadratic entry " << at << " of column " << j << ": column "
                                      << c.ri(at) << ", want " << r;
                    ++at;
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(c.guardsintact());
        }
    }
}
