// test_heavy.cpp - files of a gigabyte, made at run time in a temporary
// directory and removed afterwards: the reader goes through them with the
// memory it had for a small file.
#include <gtest/gtest.h>

#include "stress.h"

using namespace stress;
using mpstest::call;
using mpstest::rec;

namespace {

constexpr uint64_t gib = uint64_t{1} << 30;
constexpr unsigned limit = 600; // seconds for one call, sanitizers included
constexpr long maxgrowthkb = 4096;

} // namespace

TEST(Heavy, OneLineOfAGigabyte) {
    // The whole file is one line: a NAME record 1 GiB long with no line
    // feed. It is the NAME record; then the file has ended.
    tempdir d;
    if (!d.hasroom(gib))
        GTEST_SKIP() << "less than 1.5 GiB free in " << d.path();
    std::string p = d.path() + "/line.mps";
    writefill(p, "NAME", gib, 'A', "");
    outcome o = inchild(call(5, 5, 20), p, limit);
    ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.msg(), "Wrong MPS file");
    EXPECT_TRUE(o.guards);
    RecordProperty("peak_growth_kb", std::to_string(o.growthkb));
    EXPECT_LT(o.growthkb, maxgrowthkb);
}

TEST(Heavy, DataLineOfAGigabyteInAValidFile) {
    // A ROWS record followed by 1 GiB on the same line: cut at 64
    // characters, so the file reads as the worked example.
    tempdir d;
    if (!d.hasroom(gib))
        GTEST_SKIP() << "less than 1.5 GiB free in " << d.path();
    mpstest::tempfile plain(small());
    outcome want = inchild(call(5, 5, 20), plain.path(), limit);
    ASSERT_TRUE(want.ran);
    std::string s = small();
    std::size_t at = s.find(" L  LIM1") + 8;
    std::string p = d.path() + "/long.mps";
    writefill(p, s.substr(0, at) + std::string(60, ' '), gib, 'x', s.substr(at));
    outcome o = inchild(call(5, 5, 20), p, limit);
    ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
    EXPECT_EQ(o.status, 0) << o.msg();
    EXPECT_EQ(o.digest, want.digest);
    RecordProperty("peak_growth_kb", std::to_string(o.growthkb));
    EXPECT_LT(o.growthkb, maxgrowthkb);
}

TEST(Heavy, GigabyteOfRandomBytes) {
    // 1 GiB of random bytes, first as the whole file (it has no NAME
    // record), then inside a quadratic section, which reads every line of
    // it: names of random bytes are no columns, so each record is rejected
    // with a warning, and the file ends without ENDATA.
    using mpstest::rec;
    const std::string qhead =
        join({"NAME", "ROWS", rec(" N", "OBJ"), rec(" L", "R1"), "COLUMNS", rec("", "X1", "R1", "1.0"), "RHS",
              "QUADOBJ", rec("", "X1", "X1", "1.0")});
    struct {
        const char *what;
        std::string prefix;
        const char *want;
        const char *key;
    } cases[] = {{"whole file", "", "FATAL : NAME  RECORD NOT FOUND", "whole"},
                 {"in a quadratic section", qhead, "Wrong MPS file", "quadobj"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        tempdir d;
        if (!d.hasroom(gib))
            GTEST_SKIP() << "less than 1.5 GiB free in " << d.path();
        std::string p = d.path() + "/random.mps", w = d.path() + "/warm.mps";
        writerandom(p, k.prefix, gib, 0x9e3779b97f4a7c15ull, "");
        // The growth counts from after a call on 8 MiB of the same kind:
        // what a first call touches once and keeps whatever the file's size
        // (a sanitizer's fake stack, a region per frame size, filled frame
        // by frame over thousands of calls) is no growth with the file.
        writerandom(w, k.prefix, 8 << 20, 0x2545f4914f6cdd1dull, "");
        outcome o = inchild(call(5, 5, 20), p, limit, [&] { call(5, 5, 20).run(w); });
        ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
        EXPECT_EQ(o.status, -1);
        EXPECT_EQ(o.msg().substr(0, std::string(k.want).size()), k.want);
        EXPECT_TRUE(o.guards);
        RecordProperty("peak_growth_kb", std::to_string(o.growthkb));
        EXPECT_LT(o.growthkb, maxgrowthkb);
    }
}
