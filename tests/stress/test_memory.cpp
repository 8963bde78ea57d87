// test_memory.cpp - a long-lived caller: twenty calls in one process on a
// file whose scratch tables take tens of MiB, the caller's arrays reused,
// leave the resident memory and the address space where the first call
// left them. A table kept by the allocator after its release, or a mapping
// never given back, grows them call after call.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include <unistd.h>

#include "stress.h"

using namespace stress;
using mpstest::call;

namespace {

// The shape of the file: tables of about 36 MiB for exact capacities (the
// size at which the allocator of the build before kept 8 to 28 MiB a call),
// in a file of about 45 MB.
constexpr int32_t nrows = 500000, ncols = 1000000;

// NAME, ROWS (an objective and nrows rows), COLUMNS with one entry per
// column and every fifth column's cost, right-hand sides for every third
// row, an upper bound for every tenth column.
void writeproblem(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("NAME          REPEAT\nROWS\n N  COST\n", f);
    for (int32_t i = 1; i <= nrows; ++i)
        std::fprintf(f, " %c  R%07d\n", "LGE"[i % 3], i);
    std::fputs("COLUMNS\n", f);
    for (int32_t j = 1; j <= ncols; ++j) {
        const int32_t i = 1 + static_cast<int32_t>((j * 7919LL) % nrows);
        if (j % 5 == 0)
            std::fprintf(f, "    C%07d  R%07d  %12d   COST      %12d\n", j, i, j % 97 + 1, j % 13 + 1);
        else
            std::fprintf(f, "    C%07d  R%07d  %12d\n", j, i, j % 97 + 1);
    }
    std::fputs("RHS\n", f);
    for (int32_t i = 1; i <= nrows; i += 3)
        std::fprintf(f, "    RHS       R%07d  %12d\n", i, i % 50 + 1);
    std::fputs("BOUNDS\n", f);
    for (int32_t j = 10; j <= ncols; j += 10)
        std::fprintf(f, " UP BND       C%07d  %12d\n", j, j % 7 + 1);
    std::fputs("ENDATA\n", f);
    ASSERT_EQ(std::fclose(f), 0);
}

struct report {
    int calls = 0;    // calls made, each with status 0 and every entry read
    long rss[2] = {}; // VmRSS after the first call and after the last, kB
    long vm[2] = {};  // VmSize after the first call and after the last, kB
    bool same = true; // every call gave the outputs of the first
};

} // namespace

TEST(Memory, TwentyCallsHoldWhatTheFirstHeld) {
#ifdef STRESS_ASAN
    GTEST_SKIP() << "SKIPPED: under AddressSanitizer the resident memory is the sanitizer's "
                    "(quarantine, shadow); build without it to run this test";
#endif
    tempdir d;
    if (!d.hasroom(uint64_t{64} << 20))
        GTEST_SKIP() << "SKIPPED: no room for a 45 MB file in " << d.path();
    const std::string path = d.path() + "/repeat.mps";
    writeproblem(path);
    if (HasFatalFailure())
        return;

    constexpr int ncalls = 20;
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The caller's arrays, exact for the file, written before the first
        // call and reused by every call.
        close(p[0]);
        alarm(600);
        report r;
        call c(nrows, ncols, ncols);
        uint64_t first = 0;
        for (int k = 1; k <= ncalls; ++k) {
            c.run(path);
            if (c.status != 0 || c.nrows != nrows || c.ncols != ncols || c.nnz != ncols)
                break;
            const uint64_t h = digest(c);
            if (k == 1) {
                first = h;
                r.rss[0] = statuskb("VmRSS");
                r.vm[0] = statuskb("VmSize");
            }
            r.same = r.same && h == first;
            r.calls = k;
        }
        r.rss[1] = statuskb("VmRSS");
        r.vm[1] = statuskb("VmSize");
        const bool sent = write(p[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        _exit(sent ? 0 : 1);
    }
    close(p[1]);
    report r;
    const std::size_t got = readall(p[0], &r, sizeof r);
    close(p[0]);
    reap(pid);
    ASSERT_EQ(got, sizeof r) << "the child did not report (crashed or timed out)";
    ASSERT_EQ(r.calls, ncalls) << "a call did not read the whole file";
    EXPECT_TRUE(r.same) << "a later call gave other outputs than the first";
    ASSERT_GT(r.rss[0], 0) << "no VmRSS in /proc/self/status";
    std::cout << "[ memory   ] VmRSS " << r.rss[0] << " -> " << r.rss[1] << " kB, VmSize " << r.vm[0]
              << " -> " << r.vm[1] << " kB over " << ncalls << " calls\n";
    constexpr long slack = 16 * 1024; // kB
    EXPECT_LE(r.rss[1] - r.rss[0], slack) << "VmRSS " << r.rss[0] / 1024 << " MiB after the first call, "
                                          << r.rss[1] / 1024 << " MiB after call " << ncalls;
    EXPECT_LE(r.vm[1] - r.vm[0], slack) << "VmSize " << r.vm[0] / 1024 << " MiB after the first call, "
                                        << r.vm[1] / 1024 << " MiB after call " << ncalls;
}
