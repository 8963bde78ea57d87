// test_sizing.cpp - mpssize gives capacities with which the routine
// reads a file without running out of room: rows and columns exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;
namespace fs = std::filesystem;

namespace {

// Sizes the file, reads it with those capacities, and with one row or one
// column less.
void expecttight(const std::string &path) {
    SCOPED_TRACE(path);
    const sizing z = sizeof_(path);
    ASSERT_EQ(z.status, 0) << z.message;
    EXPECT_EQ(z.message, std::string(99, ' '));
    EXPECT_EQ(z.freeform, 0) << "a fixed-format file taken for free format";
    call c(z.maxrows, z.maxcols, z.maxnz);
    c.run(path);
    ASSERT_EQ(c.status, 0) << c.msg();
    EXPECT_TRUE(c.guardsintact());
    EXPECT_EQ(c.nrows, z.maxrows);
    EXPECT_EQ(c.ncols, z.maxcols);
    EXPECT_LE(int64_t{c.nnz} + c.nqnz + 1, z.maxnz);
    if (z.maxrows > 0) {
        call r(z.maxrows - 1, z.maxcols, z.maxnz);
        r.run(path);
        EXPECT_EQ(r.msg(), "To many rows.");
    }
    if (z.maxcols > 0) {
        call k(z.maxrows, z.maxcols - 1, z.maxnz);
        k.run(path);
        EXPECT_EQ(k.status, -1);
        EXPECT_EQ(k.msg().substr(0, 15), "To many columns");
    }
}

} // namespace

TEST(Sizing, BundledFilesReadWithTheirCapacities) {
    std::vector<std::string> files = mpsfilesin(MPSINP_TESTDATA);
    for (const std::string &f : mpsfilesin(MPSINP_EXAMPLES))
        files.push_back(f);
    for (const std::string &f : files)
        expecttight(f);
}

// Each Netlib file that the tests know; skipped with its name when the
// Netlib folder does not hold it.
class SizingNetlib : public ::testing::TestWithParam<netlibfile> {};

TEST_P(SizingNetlib, ReadsWithItsCapacities) {
    const std::string path = netlibpath(GetParam().name);
    if (path.empty())
        GTEST_SKIP() << netlibmissing(GetParam().name);
    expecttight(path);
}

INSTANTIATE_TEST_SUITE_P(Sizing, SizingNetlib, ::testing::ValuesIn(netlibfiles()),
                         [](const auto &info) { return netlibtestname(info.param); });

// Files whose every entry counts: F rows with a quadratic section, so that
// the entries fill the capacity to its last place.
TEST(Sizing, EveryPlaceCountsWithFRowsAndQuadobj) {
    const std::string s =
        join({"NAME", "ROWS", " N  OBJ", " F  F1", " L  R1", " F  F2", "COLUMNS",
              rec("", "X", "R1", "1", "F1", "2"), rec("", "Y", "F2", "3", "OBJ", "1"), "RHS", "QUADOBJ",
              rec("", "X", "X", "1", "Y", "2"), rec("", "Y", "Y", "4"), "ENDATA"});
    const tempfile f(s);
    const sizing z = sizeof_(f.path());
    ASSERT_EQ(z.status, 0) << z.message;
    EXPECT_EQ(z.maxrows, 3);
    EXPECT_EQ(z.maxcols, 4);
    call c(z.maxrows, z.maxcols, z.maxnz);
    c.run(f.path());
    ASSERT_EQ(c.status, 0) << c.msg();
    // 2 matrix entries and 2 F entries, 3 quadratic entries and 2 F
    // diagonals, one place after them.
    EXPECT_EQ(c.nnz + c.nqnz + 1, z.maxnz);
    call less(z.maxrows, z.maxcols, z.maxnz - 1);
    less.run(f.path());
    EXPECT_EQ(less.status, -1) << "the capacity was not as tight as it can be";
}

// A file that can't be read at all gives the routine's status and message.
TEST(Sizing, FailuresAsTheRoutineGivesThem) {
    struct tcase {
        const char *name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"no NAME", join({"ROWS", " N  OBJ"})},
        {"no ROWS", join({"NAME", "COLUMNS"})},
        {"no objective", join({"NAME", "ROWS", " L  R1", "COLUMNS", "RHS", "ENDATA"})},
        {"no ENDATA", join({"NAME", "ROWS", " N  OBJ", "COLUMNS", rec("", "X", "OBJ", "1"), "RHS"})},
        {"Ctrl-Z before the end", join({"NAME", "ROWS", " N  OBJ"}) + "\x1a" + "COLUMNS\nRHS\nENDATA\n"},
        {"a header inside ROWS is a row", join({"NAME", "ROWS", " N  OBJ", "RHS", "ENDATA"})},
    };
    for (const tcase &t : cases) {
        SCOPED_TRACE(t.name);
        const tempfile f(t.contents);
        const sizing z = sizeof_(f.path());
        call c(100, 100, 100);
        c.run(f.path(), nullptr, ' ');
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(z.status, c.status);
        EXPECT_EQ(z.message, c.message);
        EXPECT_EQ(z.maxrows, isent) << "capacities are written on success only";
    }
    const sizing missing = sizeof_("/nonexistent/file.mps");
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.message.substr(0, 15), "File not found:");
}

TEST(Sizing, FreeFormatFilesAreNoticed) {
    const std::string freerows = join({" N obj", " L lim1", " G lim2"});
    struct tcase {
        const char *name;
        std::string contents;
        int32_t want;
    } cases[] = {
        {"NAME ends in FREE", join({"NAME BLANK FREE", "ROWS", " N  COST", "COLUMNS", "RHS", "ENDATA"}), 1},
        {"long names running into the gaps",
         join({"NAME example", "ROWS", " N  obj", " L  limit_one", " G  limit_two", "COLUMNS",
               " column_number_1 obj 1 limit_one 1", " column_number_1 limit_two 1",
               " column_number_2 obj 2 limit_one 1", " column_number_2 limit_two 3",
               " column_number_3 obj 2 limit_one 1", " column_number_3 limit_two 3",
               " column_number_4 obj 2 limit_one 1", " column_number_4 limit_two 3",
               " column_number_5 obj 2 limit_one 1", " column_number_5 limit_two 3", "RHS",
               " rhs limit_one 4 limit_two 1", "ENDATA"}),
         1},
        {"a word FREE inside the name",
         join({"NAME FREEDOM", "ROWS", " N  COST", "COLUMNS", "RHS", "ENDATA"}), 0},
        {"the worked example", small(), 0},
        // Each record decides: one line that fixed columns can't hold is
        // enough, however small the file.
        {"a small free file, names up to 14 characters",
         join({"NAME small", "ROWS", " N obj", " L constraint_1", " G constraint_2", "COLUMNS",
               " x_variable_one constraint_1 1 constraint_2 1", " x_variable_two constraint_1 1", "RHS",
               " rhs constraint_1 4 constraint_2 1", "BOUNDS", " UP bnd x_variable_one 4", "ENDATA"}),
         1},
        {"free rows, fields apart by one blank",
         join({"NAME t", "ROWS"}) + freerows + "\nCOLUMNS\nRHS\nENDATA\n", 1},
        {"one field off its column",
         join({"NAME t", "ROWS", " N  OBJ", "  L  LIM1", "COLUMNS", "RHS", "ENDATA"}), 1},
        {"fixed names with blanks inside",
         join({"NAME t", "ROWS", " N  OBJ", " L  ROW ONE", "COLUMNS", rec("", "COL A", "ROW ONE", "1"), "RHS",
               "ENDATA"}),
         0},
    };
    for (const tcase &t : cases) {
        SCOPED_TRACE(t.name);
        const tempfile f(t.contents);
        const sizing z = sizeof_(f.path());
        ASSERT_EQ(z.status, 0) << z.message;
        EXPECT_EQ(z.freeform, t.want);
    }
}

TEST(Sizing, NameLinesLongerThanTheKeptBytes) {
    // A line that runs past the end of the read buffer keeps its first 80
    // bytes only, but the NAME record is read to its end, through the same
    // buffer: FREE counts as its last word, however long the line and
    // wherever it stands, a long last line without a line feed included.
    const std::string rest = join({"ROWS", " N  COST", "COLUMNS", "RHS", "ENDATA"});
    const std::string tail(70, 'x'); // "NAME ", these and " FREE": 80 bytes
    const std::string longtail(2 << 20, 'x');
    const std::size_t piece = mps::source::firstread + 3 * mps::source::bufsize;
    struct tcase {
        const char *name;
        std::string contents;
        int32_t status, freeform;
    } cases[] = {
        {"FREE within the first 80 bytes", "NAME " + tail + " FREE\n" + rest, 0, 1},
        {"FREE past them, in the buffer", "NAME " + tail + "xxxxxxxxxx FREE\n" + rest, 0, 1},
        {"FREE past them, the line past the buffer", "NAME " + longtail + " FREE\n" + rest, 0, 1},
        {"FREE, then a blank and a tab, past the buffer", "NAME " + longtail + " FREE \t\r\n" + rest, 0, 1},
        {"a word after FREE, past the buffer", "NAME " + longtail + " FREE x\n" + rest, 0, 0},
        {"FREE at the end of a longer word", "NAME " + longtail + "FREE\n" + rest, 0, 0},
        {"the last line, without a line feed", "NAME " + longtail + " FREE", -1, isent},
        {"FREE, then 70,000 blanks", "NAME " + longtail + " FREE" + std::string(70000, ' ') + "\n" + rest, 0,
         1},
        // Where the read pieces of the line meet (at the end of the first
        // read and of each full buffer after it).
        {"FR and EE in two pieces", "NAME " + std::string(piece - 8, 'x') + " FREE\n" + rest, 0, 1},
        {"the blank before FREE ending a piece", "NAME " + std::string(piece - 6, 'x') + " FREE\n" + rest, 0,
         1},
        {"a word before FREE ending a piece", "NAME " + std::string(piece - 5, 'x') + "FREE\n" + rest, 0, 0},
        {"a word after FREE in the next piece", "NAME " + std::string(piece - 10, 'x') + " FREE x\n" + rest,
         0, 0},
    };
    for (const tcase &t : cases) {
        SCOPED_TRACE(t.name);
        const tempfile f(t.contents);
        const sizing z = sizeof_(f.path());
        EXPECT_EQ(z.status, t.status) << z.message;
        EXPECT_EQ(z.freeform, t.freeform);
        call c(10, 10, 10);
        c.run(f.path(), nullptr, ' ');
        EXPECT_EQ(c.status, t.status);
        EXPECT_EQ(z.message, c.message);
    }
}
