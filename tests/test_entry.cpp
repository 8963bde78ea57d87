// test_entry.cpp - the routine's start-up, reservations and closing steps:
// what a call returns before any section is read, and what it gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include <vector>

#include "support.h"

using namespace mpstest;

namespace {

// Every argument a failed start-up must leave alone still holds its sentinel.
void expectuntouched(const call &c, bool counts) {
    if (counts) {
        EXPECT_EQ(c.nrows, isent);
        EXPECT_EQ(c.ncols, isent);
        EXPECT_EQ(c.nqcols, isent);
        EXPECT_EQ(c.nqnz, isent);
    }
    EXPECT_EQ(c.nnz, isent);
    for (std::size_t k = 0; k < c.cost.size(); ++k)
        ASSERT_EQ(c.cost[k], dsent) << "cost element " << k + 1;
    for (std::size_t k = 0; k < c.rowind.size(); ++k)
        ASSERT_EQ(c.rowind[k], isent) << "rowind element " << k + 1;
    for (std::size_t k = 0; k < c.lower.size(); ++k)
        ASSERT_EQ(c.lower[k], dsent) << "lower element " << k + 1;
    for (std::size_t k = 0; k < c.colcount.size(); ++k)
        ASSERT_EQ(c.colcount[k], isent);
    for (std::size_t k = 0; k < c.qcolcount.size(); ++k)
        ASSERT_EQ(c.qcolcount[k], isent);
}

} // namespace

TEST(Entry, MissingFileMessageLayout) {
    // A name longer than 80 characters: only its first 80 show, then one
    // blank; positions 97 to 99 keep what the caller had there.
    std::string name = "/nonexistent/dir/" + std::string(70, 'x') + ".mps";
    call c(5, 5, 20);
    c.run(name);
    EXPECT_EQ(c.status, -1);
    std::string want = "File not found:" + pad(name, 99).substr(0, 80) + " " + "###";
    EXPECT_EQ(c.message, want);
    expectuntouched(c, true);
    EXPECT_TRUE(c.guardsintact());
}

TEST(Entry, MissingFileKeepsLeadingBlanksInMessage) {
    std::string f = pad("   no-such-file.mps", 99);
    call c(5, 5, 20);
    c.runraw(f);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message.substr(0, 15), "File not found:");
    EXPECT_EQ(c.message.substr(15, 80), f.substr(0, 80));
    EXPECT_EQ(c.message.substr(95), " ###");
}

TEST(Entry, PathIsTrimmedOfBlanksAndMayFillAllPositions) {
    tempfile t(small());
    for (const std::string &f : {pad("  " + t.path(), 99), pad(t.path(), 99)}) {
        call c(5, 5, 20);
        c.runraw(f);
        EXPECT_EQ(c.status, 0) << c.msg();
        EXPECT_EQ(c.message, std::string(99, ' '));
    }
}

TEST(Entry, DirectoryAndNulInNameAreNotFiles) {
    tempfile t(small());
    std::string dir = std::filesystem::path(t.path()).parent_path().string();
    call c(5, 5, 20);
    c.run(dir);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message.substr(0, 15), "File not found:");

    // A NUL inside the name would cut the path short; no such file exists.
    std::string f = pad(t.path(), 99);
    f[t.path().size()] = '\0';
    f[t.path().size() + 1] = 'x';
    call d(5, 5, 20);
    d.runraw(f);
    EXPECT_EQ(d.status, -1);
    EXPECT_EQ(d.message.substr(0, 15), "File not found:");

    call e(5, 5, 20);
    e.run("");
    EXPECT_EQ(e.status, -1);
}

// Files that fail before the first section: the status, all 99 characters
// of the message, and which arguments have been set.
TEST(Entry, FailuresBeforeTheSections) {
    struct tcase {
        const char *what;
        std::string contents;
        std::string message;
    } cases[] = {
        {"no NAME record", "ROWS\n N  COST\n", "FATAL : NAME  RECORD NOT FOUND"},
        {"empty file", "", "FATAL : NAME  RECORD NOT FOUND"},
        {"comment lines only", "* one\n   *  two\n*\n", "FATAL : NAME  RECORD NOT FOUND"},
        {"blank line before NAME", "\nNAME\n", "FATAL : NAME  RECORD NOT FOUND"},
        {"ends right after NAME", "NAME          X\n", "Wrong MPS file"},
        {"ends after NAME and comments", "NAME\n* c\n\n   \n", "Wrong MPS file"},
        {"ROWS header missing", "NAME\nCOLUMNS\n", "FATAL : ROWS NOT FOUND"},
        {"ROWS header indented", "NAME\n ROWS\n", "FATAL : ROWS NOT FOUND"},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        tempfile t(tc.contents);
        call c(5, 5, 20);
        c.run(t.path());
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.message, text99(tc.message));
        EXPECT_EQ(c.nrows, 0);
        EXPECT_EQ(c.ncols, 0);
        EXPECT_EQ(c.nqcols, 0);
        EXPECT_EQ(c.nqnz, 0);
        expectuntouched(c, false);
        EXPECT_TRUE(c.guardsintact());
    }
}

TEST(Entry, NegativeCapacityIsRefusedAtOnce) {
    tempfile t(small());
    struct tcase {
        int32_t r, c, z;
        const char *text;
    } cases[] = {
        {-1, 5, 20, "Negative capacity: maxrows"},
        {5, -3, 20, "Negative capacity: maxcols"},
        {5, 5, INT32_MIN, "Negative capacity: maxnz"},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.text);
        call c(tc.r, tc.c, tc.z);
        c.run(t.path());
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.message, text99(tc.text));
        expectuntouched(c, true);
        EXPECT_TRUE(c.guardsintact());
    }
}

TEST(Entry, ZeroCapacities) {
    // Only the objective row and no column: empty tables suffice.
    tempfile t(join({"NAME", "ROWS", " N  OBJ", "COLUMNS", "RHS", "ENDATA"}));
    call c(0, 0, 0);
    c.run(t.path());
    EXPECT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nrows, 0);
    EXPECT_EQ(c.ncols, 0);
    EXPECT_EQ(c.nnz, 0);
    EXPECT_EQ(c.qcolcount[0], 1);
    EXPECT_TRUE(c.guardsintact());

    // Any further row, column or entry fails on its capacity.
    struct tcase {
        std::string file;
        int32_t r, cc, z;
        const char *text;
    } cases[] = {
        {join({"NAME", "ROWS", " N  OBJ", " L  R1", "COLUMNS", "RHS", "ENDATA"}), 0, 0, 0, "To many rows."},
        {join({"NAME", "ROWS", " N  OBJ", "COLUMNS", rec("", "X", "OBJ", "1"), "RHS", "ENDATA"}), 0, 0, 0,
         "To many columns"},
        {join({"NAME", "ROWS", " N  OBJ", " L  R1", "COLUMNS", rec("", "X", "R1", "1"), "RHS", "ENDATA"}), 1,
         1, 0, "To many nonzeros"},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.text);
        tempfile f(tc.file);
        call d(tc.r, tc.cc, tc.z);
        d.run(f.path());
        EXPECT_EQ(d.status, -1);
        EXPECT_EQ(d.message, text99(tc.text));
        EXPECT_TRUE(d.guardsintact());
    }
}

TEST(Entry, EveryTableReservedOnceAndReleasedInReverse) {
    tempfile t(small());
    tracker tr;
    mps::alloc a = tr.hooks();
    call c(5, 7, 20);
    c.run(t.path(), &a);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(tr.reserved, 11); // the ten tables, then the read buffer
    EXPECT_TRUE(tr.live.empty());
    EXPECT_EQ(tr.released, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // rowname, colname, rownext, colnext, rowhead, colhead, mark, colstart,
    // rowtype (int32 each), range (double): room for the capacities.
    std::vector<std::size_t> least = {2 * 5 * 4, 2 * 7 * 4, 5 * 4, 7 * 4, 5 * 4,
                                      7 * 4,     7 * 4,     8 * 4, 5 * 4, 5 * 8};
    for (int k = 0; k < 10; ++k)
        EXPECT_GE(tr.sizes[k], least[k]) << "table " << k + 1;
    EXPECT_EQ(tr.sizes[10], std::size_t{64 * 1024}) << "the read buffer";
}

TEST(Entry, ReservationFailureAtEachTable) {
    // A valid file and a file that would fail later: the failed reservation
    // decides the outcome either way.
    tempfile good(small());
    tempfile bad(join({"NAME", "ROWS", " N  OBJ", "COLUMNS"}));
    int fds = openfds();
    for (const tempfile *f : {&good, &bad}) {
        for (int n = 1; n <= 11; ++n) { // the ten tables, then the read buffer
            SCOPED_TRACE("reservation " + std::to_string(n));
            tracker tr;
            tr.failat = n;
            mps::alloc a = tr.hooks();
            call c(5, 5, 20);
            c.run(f->path(), &a);
            EXPECT_EQ(c.status, -2);
            EXPECT_EQ(c.message, text99("Memory allocation"));
            EXPECT_TRUE(tr.live.empty());
            std::vector<int> want;
            for (int k = n - 1; k >= 1; --k)
                want.push_back(k);
            EXPECT_EQ(tr.released, want);
            expectuntouched(c, true);
            EXPECT_EQ(openfds(), fds);
        }
    }
}

// Reservations filled with one byte value; at each release, the end of
// the part the call wrote (the byte after the last one that differs).
struct painted {
    static constexpr unsigned char paint = 0xa5;
    std::vector<void *> blocks;
    std::vector<std::size_t> sizes, written; // by reservation number - 1
    mps::alloc hooks() {
        return {[](void *u, std::size_t n) -> void * {
                    auto *t = static_cast<painted *>(u);
                    void *p = std::malloc(n);
                    if (p)
                        std::memset(p, paint, n);
                    t->blocks.push_back(p);
                    t->sizes.push_back(n);
                    t->written.push_back(0);
                    return p;
                },
                [](void *u, void *p) {
                    auto *t = static_cast<painted *>(u);
                    for (std::size_t k = 0; k < t->blocks.size(); ++k)
                        if (t->blocks[k] == p) {
                            const auto *b = static_cast<const unsigned char *>(p);
                            std::size_t end = t->sizes[k];
                            while (end > 0 && b[end - 1] == paint)
                                --end;
                            t->written[k] = end;
                        }
                    std::free(p);
                },
                this};
    }
};

// Capacities far above what the file holds: the call writes no scratch
// table past what its rows and columns need (the names of each, bucket
// heads and links one per name, the flags, the column starts, the row
// types and ranges, and the sealing of a large row table), so the pages of
// a generous capacity are never touched. The worked example, and a file of
// 40000 rows and columns, whose tables are sealed.
TEST(Entry, TablesAreWrittenOnlyAsFarAsTheFileNeeds) {
    std::string big = "NAME          BIG\nROWS\n N  COST\n";
    const int n = 40000;
    for (int i = 1; i <= n; ++i)
        big += rec(" L", "R" + std::to_string(i)) + "\n";
    big += "COLUMNS\n";
    for (int j = 1; j <= n; ++j)
        big += rec("", "C" + std::to_string(j), "R" + std::to_string(j), "1", "COST", "2") + "\n";
    big += "RHS\nBOUNDS\n" + rec(" UP", "BND", "C77", "4") + "\nENDATA\n";
    for (const std::string &text : {small(), big}) {
        tempfile f(text);
        painted pt;
        mps::alloc a = pt.hooks();
        call c(400000, 300000, 500000);
        c.run(f.path(), &a);
        ASSERT_EQ(c.status, 0) << c.msg();
        ASSERT_EQ(pt.written.size(), 11u); // the ten tables, then the read buffer
        const std::size_t r = static_cast<std::size_t>(c.nrows), k = static_cast<std::size_t>(c.ncols);
        SCOPED_TRACE(std::to_string(r) + " rows, " + std::to_string(k) + " columns");
        const std::size_t most[10] = {
            8 * r,                            // rowname: two words a row
            8 * k,                            // colname
            4 * (r + 1),                      // rownext: a link or entry number a row
            4 * (k + 1),                      // colnext
            4 * (r + 1),                      // rowhead: one bucket a row, and place 0
            4 * (k + 1),                      // colhead
            4 * ((std::max(r, k) + 32) / 32), // mark: one bit a row or column
            4 * (k + 2),                      // colstart
            4 * (r + 1),                      // rowtype
            8 * (r + 1),                      // range (the scratch of sealing too)
        };
        for (int t = 0; t < 10; ++t) {
            EXPECT_LE(pt.written[t], most[t]) << "table " << t + 1 << " of " << pt.sizes[t] << " bytes";
            EXPECT_LT(most[t], pt.sizes[t] / 4) << "table " << t + 1 << ": the capacities must be generous";
        }
    }
}

TEST(Entry, CapacityBeyondTheAddressSpaceIsAReservationFailure) {
    // 2 * maxrows int32 elements cannot be reserved when the tracker refuses
    // anything above 1 GiB; the size must not wrap around to a small block.
    tempfile t(small());
    tracker tr;
    mps::alloc a = {[](void *u, std::size_t n) -> void * {
                        return n > (std::size_t{1} << 30) ? nullptr
                                                          : static_cast<tracker *>(u)->hooks().reserve(u, n);
                    },
                    [](void *u, void *p) { static_cast<tracker *>(u)->hooks().release(u, p); }, &tr};
    call c(5, 5, 20);
    c.maxrows = INT32_MAX;
    c.run(t.path(), &a);
    EXPECT_EQ(c.status, -2);
    EXPECT_EQ(c.message, text99("Memory allocation"));
    EXPECT_TRUE(tr.live.empty());
    for (std::size_t s : tr.sizes)
        EXPECT_LE(s, std::size_t{1} << 30);
}

TEST(Entry, SecondCallAfterAnyFirstCallIsTheSame) {
    tempfile good(small());
    tempfile bad(join({"NAME", "ROWS", " N  OBJ", " L  R1", " L  R2", "COLUMNS"}));
    call first(5, 5, 20);
    first.run(good.path());
    ASSERT_EQ(first.status, 0);
    int fds = openfds();
    for (const tempfile *f : {&bad, &good, &bad, &good}) {
        call c(1, 5, 20);
        c.run(f->path());
        call d(1, 5, 20);
        d.run(f->path());
        EXPECT_EQ(c.status, d.status);
        EXPECT_EQ(c.message, d.message);
        EXPECT_EQ(c.nrows, d.nrows);
        EXPECT_EQ(c.values, d.values);
        EXPECT_EQ(c.lower, d.lower);
    }
    EXPECT_EQ(openfds(), fds);
}

TEST(Entry, CallsOnSeveralThreadsDoNotMeet) {
    tempfile a(small());
    tempfile b(examplefile("example.mps"));
    call ra(5, 5, 20), rb(10, 10, 40);
    ra.run(a.path());
    rb.run(b.path());
    std::vector<std::thread> ts;
    std::vector<call> out;
    for (int k = 0; k < 8; ++k)
        out.emplace_back(k % 2 ? 10 : 5, k % 2 ? 10 : 5, k % 2 ? 40 : 20);
    for (int k = 0; k < 8; ++k)
        ts.emplace_back([&, k] {
            for (int rep = 0; rep < 50; ++rep)
                out[k].run(k % 2 ? b.path() : a.path());
        });
    for (auto &t : ts)
        t.join();
    for (int k = 0; k < 8; ++k) {
        const call &want = k % 2 ? rb : ra;
        EXPECT_EQ(out[k].status, 0);
        EXPECT_EQ(out[k].values, want.values);
        EXPECT_EQ(out[k].lower, want.lower);
        EXPECT_EQ(out[k].upper, want.upper);
        EXPECT_EQ(out[k].cost, want.cost);
    }
}

// The per-call state and the read buffer live in reserved memory: a call
// runs on a thread with a 32 KiB stack, a gzip file's inflating included.
TEST(Entry, ACallRunsOnA32KiBStack) {
    std::vector<std::unique_ptr<tempfile>> files;
    files.push_back(std::make_unique<tempfile>(small()));
    if (zlibbuilt())
        files.push_back(std::make_unique<tempfile>(gzipped(datafile("afiro.mps")), "afiro.mps.gz"));
    for (const auto &f : files) {
        SCOPED_TRACE(f->path());
        call onmain(30, 40, 100), onsmall(30, 40, 100);
        onmain.run(f->path());
        ASSERT_EQ(onmain.status, 0) << onmain.msg();
        const std::string path = f->path();
        ASSERT_TRUE(mpstest::onsmallstack([&] { onsmall.run(path); }));
        EXPECT_EQ(onsmall.status, 0) << onsmall.msg();
        EXPECT_EQ(onsmall.rowind, onmain.rowind);
        EXPECT_EQ(onsmall.values, onmain.values);
        EXPECT_EQ(onsmall.lower, onmain.lower);
        EXPECT_EQ(onsmall.upper, onmain.upper);
    }
}
