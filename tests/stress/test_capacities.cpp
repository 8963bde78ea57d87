// test_capacities.cpp - capacities at the edges: zero, negative, and so
// large that the tables can't be reserved. Each gives its documented result
// and touches no element it should not.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "stress.h"

#ifdef STRESS_ASAN
// A reservation too large for the sanitizer's allocator fails as it would
// for the system's, instead of ending the process.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=3072";
}
#endif

using namespace stress;
using mpstest::call;
using mpstest::rec;

namespace {

std::string objonly() { return join({"NAME", "ROWS", rec(" N", "OBJ"), "COLUMNS", "RHS", "ENDATA"}); }

// The outputs of a call that wrote nothing but status and message.
uint64_t untouched(int32_t mr, int32_t mc, int32_t mz, int32_t status, const std::string &message) {
    call c(mr, mc, mz);
    c.status = status;
    c.message = mpstest::text99(message);
    return digest(c);
}

} // namespace

TEST(Capacities, Zero) {
    struct {
        const char *what;
        std::string file;
        int32_t mr, mc, mz;
        int32_t status;
        const char *message;
    } cases[] = {
        {"no row room", small(), 0, 5, 20, -1, "To many rows."},
        {"no column room", small(), 5, 0, 20, -1, "To many columns"},
        {"no entry room", small(), 5, 5, 0, -1, "To many nonzeros"},
        {"no room at all", small(), 0, 0, 0, -1, "To many rows."},
        {"objective alone", objonly(), 0, 0, 0, 0, ""},
        {"a column of costs alone",
         join({"NAME", "ROWS", rec(" N", "OBJ"), "COLUMNS", rec("", "X", "OBJ", "3.0"), "RHS", "ENDATA"}), 0,
         1, 0, 0, ""},
        {"an F row without entry room",
         join({"NAME", "ROWS", rec(" N", "OBJ"), rec(" F", "F1"), "COLUMNS", "RHS", "ENDATA"}), 1, 1, 0, -1,
         "To many colnzs. Current max. :       0"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        mpstest::tempfile t(k.file);
        call c(k.mr, k.mc, k.mz);
        c.run(t.path());
        EXPECT_EQ(c.status, k.status);
        EXPECT_EQ(c.msg(), k.message);
        EXPECT_TRUE(c.guardsintact());
        if (k.status == 0) {
            EXPECT_EQ(c.nrows, 0);
            EXPECT_EQ(c.nnz, 0);
            EXPECT_EQ(c.qcolcount[static_cast<std::size_t>(c.ncols)], 1); // qcolcount(ncols + 1)
        }
    }
}

TEST(Capacities, NegativeIsRefusedAtOnce) {
    mpstest::tempfile t(small());
    const int fds = openfds();
    struct {
        int32_t mr, mc, mz;
        const char *what;
    } cases[] = {{-1, 5, 20, "maxrows"},
                 {5, -1, 20, "maxcols"},
                 {5, 5, -1, "maxnz"},
                 {INT32_MIN, 5, 20, "maxrows"},
                 {5, INT32_MIN, INT32_MIN, "maxcols"},
                 {-1, -1, -1, "maxrows"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(std::to_string(k.mr) + " " + std::to_string(k.mc) + " " + std::to_string(k.mz));
        int reserved = 0;
        mps::alloc a = {[](void *u, std::size_t n) -> void * {
                            ++*static_cast<int *>(u);
                            return std::malloc(n);
                        },
                        [](void *, void *p) { std::free(p); }, &reserved};
        call c(k.mr, k.mc, k.mz);
        c.run(t.path(), &a);
        EXPECT_EQ(c.status, -1);
        EXPECT_EQ(c.msg(), std::string("Negative capacity: ") + k.what);
        EXPECT_EQ(reserved, 0);
        EXPECT_EQ(openfds(), fds);
        EXPECT_EQ(digest(c), untouched(k.mr, k.mc, k.mz, -1, c.msg()));
        EXPECT_TRUE(c.guardsintact());
    }
}

TEST(Capacities, TablesTooLargeToReserve) {
    // In a child process whose address space is limited (the sanitizer's
    // allocator has its own limit instead), so a reservation fails rather
    // than the machine swapping. The caller's arrays are those of small
    // capacities: with -2 nothing but status and message may be written.
    struct {
        const char *what;
        int32_t mr, mc;
        bool undersanitizer; // can run where the address space can't be limited
    } cases[] = {{"maxrows 2^31-1", INT32_MAX, 5, true},
                 {"maxcols 2^31-1", 5, INT32_MAX, true},
                 {"both 2^31-1", INT32_MAX, INT32_MAX, true},
                 {"maxrows 10^8, some tables reserved", 100000000, 5, false}};
    mpstest::tempfile t(small());
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
#ifdef STRESS_ASAN
        if (!k.undersanitizer)
            continue;
#endif
        call c(5, 5, 20);
        c.maxrows = k.mr;
        c.maxcols = k.mc;
        outcome o = inchild(c, t.path(), 120, [] {
#ifndef STRESS_ASAN
            struct rlimit rl = {rlim_t{2} << 30, rlim_t{2} << 30};
            if (sizeof(void *) == 4)
                rl = {rlim_t{1} << 30, rlim_t{1} << 30};
            if (setrlimit(RLIMIT_AS, &rl) != 0)
                _exit(5);
#endif
        });
        ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
        EXPECT_EQ(o.status, -2);
        EXPECT_EQ(o.msg(), "Memory allocation");
        EXPECT_TRUE(o.guards);
        call fresh(5, 5, 20);
        fresh.status = -2;
        fresh.message = mpstest::text99("Memory allocation");
        EXPECT_EQ(o.digest, digest(fresh));
        EXPECT_LT(o.growthkb, 64 * 1024);
    }
}

TEST(Capacities, HugeEntryCapacityWritesOnlyTheEntriesRead) {
    // maxnz = 2^31-1 sizes no table, only the caller's rowind and values:
    // here mappings of that many elements that take memory only where
    // written. The call reads the worked example and touches their first
    // page alone.
    if (sizeof(void *) < 8)
        GTEST_SKIP() << "no room for 2^31 entries in a 32-bit address space";
    const int32_t mz = INT32_MAX;
    const std::size_t ib = std::size_t{4} * INT32_MAX, db = std::size_t{8} * INT32_MAX;
    void *ri = mmap(nullptr, ib, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    void *va = mmap(nullptr, db, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (ri == MAP_FAILED || va == MAP_FAILED)
        GTEST_SKIP() << "cannot map 24 GiB of address space";
    mpstest::tempfile t(small());
    call c(5, 5, 0); // the other arrays as usual
    std::string fn = mpstest::text99(t.path());
    c.message.assign(99, '#');
    mpsinp_text ft = {fn.data(), 99}, mt = {c.message.data(), 99};
    mps::args a = c.args(&ft, &mt);
    a.rowind = static_cast<int32_t *>(ri);
    a.values = static_cast<double *>(va);
    a.maxnz = &mz;
    mps::run(a, nullptr);
    EXPECT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nnz, 3);
    EXPECT_EQ(c.qcolcount[2], 4);
    const int32_t *rows = static_cast<const int32_t *>(ri);
    EXPECT_EQ(std::vector<int32_t>(rows, rows + 3), (std::vector<int32_t>{1, 2, 1}));
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto resident = [&](void *p, std::size_t n) {
        std::vector<unsigned char> v((n + page - 1) / page);
        if (mincore(p, n, v.data()) != 0)
            return std::size_t{0};
        std::size_t r = 0;
        for (unsigned char b : v)
            r += b & 1;
        return r;
    };
    EXPECT_EQ(resident(ri, ib), 1u);
    EXPECT_EQ(resident(va, db), 1u);
    munmap(ri, ib);
    munmap(va, db);
}
