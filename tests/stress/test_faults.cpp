// test_faults.cpp - reservations that fail, through the reservation seam of
// mps::run: whichever of the ten tables can't be had, on a valid file or on
// one that would fail later, the call gives -2 and gives everything back.
// Then thousands of calls: no table and no file descriptor is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "stress.h"

#ifdef STRESS_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

using namespace stress;
using mpstest::call;
using mpstest::rec;

namespace {

// Files that end at each stage, with what a call with no failed
// reservation gives for them.
struct sample {
    const char *what;
    std::string text;
    int32_t status;
    const char *message; // start of the message
};

std::vector<sample> samples() {
    std::string s = small();
    std::string qp = join({"NAME", "ROWS", rec(" N", "OBJ"), rec(" G", "R1"), rec(" F", "FR"), "COLUMNS",
                           rec("", "A", "OBJ", "1.0", "R1", "1.0"), rec("", "B", "R1", "1.0", "FR", "2.0"),
                           "RHS", rec("", "RHS", "R1", "1.0"), "QUADOBJ",
                           rec("", "A", "A", "2.0", "B", "1.0"), rec("", "B", "B", "4.0")});
    return {
        {"valid", s, 0, ""},
        {"valid quadratic", qp + "ENDATA\n", 0, ""},
        {"quadratic warning", qp + rec("", "B", "A", "1.0") + "\nENDATA\n", 0,
         "Wrong order of columns in QMATRIX :"},
        {"no NAME record", "ROWS\n", -1, "FATAL : NAME  RECORD NOT FOUND"},
        {"no ROWS header", "NAME\nCOLUMNS\n", -1, "FATAL : ROWS NOT FOUND"},
        {"too many rows", s.substr(0, s.find("COLUMNS")) + join({" L  R3", " L  R4", " L  R5", " L  R6"}), -1,
         "To many rows."},
        {"ends in COLUMNS", s.substr(0, s.find("RHS")), -1, "Wrong MPS file"},
        {"inconsistent bounds", s.substr(0, s.find("ENDATA")) + rec(" LO", "BND", "X1", "9.0") + "\nENDATA\n",
         -1, "Inconsistent bounds"},
        {"ends in QUADOBJ", qp, -1, "Wrong MPS file"},
    };
}

std::size_t heapinuse() {
#ifdef STRESS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

// The ten tables and the read buffer; for a gzip file also the inflate
// stream, zlib's state and its window.
constexpr int plainreservations = 11, gzipreservations = 14;

TEST(Faults, EachReservationFailingOnEachFile) {
    const int fds = openfds();
    for (const sample &f : samples())
        for (const bool gz : {false, true}) {
            if (gz && !mpstest::zlibbuilt())
                continue;
            mpstest::tempfile t(gz ? mpstest::gzipped(f.text) : f.text, gz ? "t.mps.gz" : "t.mps");
            const int most = gz ? gzipreservations : plainreservations;
            for (int n = 0; n <= most; ++n) {
                SCOPED_TRACE(std::string(f.what) + (gz ? " gzipped" : "") + ", reservation " +
                             std::to_string(n) + " fails");
                tracker tr;
                tr.failat = n;
                mps::alloc a = tr.hooks();
                call c(5, 5, 20);
                c.run(t.path(), &a);
                EXPECT_TRUE(c.guardsintact());
                EXPECT_TRUE(tr.live.empty());
                EXPECT_FALSE(tr.strayrelease);
                EXPECT_EQ(openfds(), fds);
                std::vector<int> back; // every table that was had, in reverse
                for (int k = static_cast<int>(tr.order.size()); k >= 1; --k)
                    back.push_back(k);
                EXPECT_EQ(tr.released, back);
                if (n == 0) {
                    EXPECT_EQ(tr.reserved, most);
                    EXPECT_EQ(c.status, f.status);
                    EXPECT_EQ(c.msg().substr(0, std::string(f.message).size()), f.message);
                    continue;
                }
                EXPECT_EQ(tr.reserved, n); // none after the failed one
                EXPECT_EQ(c.status, -2);
                EXPECT_EQ(c.message, mpstest::text99("Memory allocation"));
                // Nothing but status and message was written.
                EXPECT_EQ(c.nrows, mpstest::isent);
                EXPECT_EQ(c.ncols, mpstest::isent);
                EXPECT_EQ(c.nnz, mpstest::isent);
                EXPECT_EQ(c.nqcols, mpstest::isent);
                EXPECT_EQ(c.nqnz, mpstest::isent);
                call fresh(5, 5, 20);
                EXPECT_EQ(c.rowind, fresh.rowind);
                EXPECT_EQ(c.values, fresh.values);
                EXPECT_EQ(c.lower, fresh.lower);
                EXPECT_EQ(c.upper, fresh.upper);
                EXPECT_EQ(c.cost, fresh.cost);
                EXPECT_EQ(c.rhs, fresh.rhs);
                EXPECT_EQ(c.colcount, fresh.colcount);
                EXPECT_EQ(c.qcolcount, fresh.qcolcount);
            }
        }
}

TEST(Faults, ThousandsOfCallsLeaveNothingBehind) {
    // Every sample, with the system's allocator and with each reservation
    // failing in turn, 3000 calls in all: the open file descriptors are
    // what they were after the first round, and the heap in use too, but
    // for the allocator's own bookkeeping (a leak of even the smallest
    // table per call would be 3000 times larger than the slack).
    std::vector<std::unique_ptr<mpstest::tempfile>> files;
    for (const sample &f : samples()) {
        files.push_back(std::make_unique<mpstest::tempfile>(f.text));
        if (mpstest::zlibbuilt())
            files.push_back(std::make_unique<mpstest::tempfile>(mpstest::gzipped(f.text), "t.mps.gz"));
    }
    auto round = [&](int r) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            call c(5, 5, 20);
            if ((r + k) % 3 == 0) {
                c.run(files[k]->path());
            } else {
                tracker tr;
                tr.failat = static_cast<int>((r + k) % (gzipreservations + 1));
                mps::alloc a = tr.hooks();
                c.run(files[k]->path(), &a);
                ASSERT_TRUE(tr.live.empty());
            }
            ASSERT_TRUE(c.status == 0 || c.status == -1 || c.status == -2) << c.status;
        }
    };
    round(0);
    const int fds = openfds();
    const std::size_t heap = heapinuse();
    const int rounds = static_cast<int>(3000 / files.size());
    for (int r = 1; r <= rounds; ++r)
        round(r);
    EXPECT_EQ(openfds(), fds);
    const std::size_t now = heapinuse();
    EXPECT_LE(now > heap ? now - heap : 0, std::size_t{4096}) << "before " << heap << ", after " << now;
}
