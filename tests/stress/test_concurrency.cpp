// test_concurrency.cpp - eight threads calling the routine at once, each on
// a file of its own, get exactly what serial calls give. Built with
// ThreadSanitizer by .ci/fuzz.sh, which then also reports any data race
// between the calls.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "stress.h"

using namespace stress;
using mpstest::call;
using mpstest::rec;

namespace {

struct job {
    std::string text;
    int32_t mr, mc, mz;
};

std::vector<job> jobs() {
    std::string s = small();
    std::string qp =
        join({"NAME", "ROWS", rec(" N", "OBJ"), rec(" G", "R1"), rec(" F", "FR"), "COLUMNS",
              rec("", "A", "OBJ", "1.0", "R1", "1.0"), rec("", "B", "R1", "1.0", "FR", "2.0"), "RHS",
              rec("", "RHS", "R1", "1.0"), "QUADOBJ", rec("", "A", "A", "2.0", "B", "1.0"),
              rec("", "B", "B", "4.0"), rec("", "B", "A", "1.0"), "ENDATA"});
    return {
        {mpstest::examplefile("example.mps"), 10, 10, 40},
        {mpstest::examplefile("qp.mps"), 10, 10, 40},
        {mpstest::datafile("afiro.mps"), 40, 40, 200},
        {mpstest::datafile("adlittle.mps"), 60, 100, 500},
        {s, 5, 5, 20},
        {qp, 5, 5, 20}, // ends on a warning
        {s, 1, 5, 20},  // too many rows
        {s.substr(0, s.find("ENDATA")) + rec(" LO", "BND", "X1", "9") + "\nENDATA\n", 5, 5, 20}, // bounds
    };
}

} // namespace

TEST(Concurrency, EightThreadsGetTheSerialResults) {
    const std::vector<job> js = jobs();
    ASSERT_EQ(js.size(), 8u);
    std::vector<std::unique_ptr<mpstest::tempfile>> files;
    std::vector<uint64_t> want;
    for (const job &j : js) {
        files.push_back(std::make_unique<mpstest::tempfile>(j.text));
        call c(j.mr, j.mc, j.mz);
        c.run(files.back()->path());
        want.push_back(digest(c));
    }
    constexpr int reps = 200;
    std::vector<std::vector<uint64_t>> got(js.size());
    std::latch start(static_cast<std::ptrdiff_t>(js.size()));
    std::vector<std::thread> ts;
    for (std::size_t k = 0; k < js.size(); ++k)
        ts.emplace_back([&, k] {
            start.arrive_and_wait();
            for (int r = 0; r < reps; ++r) {
                call c(js[k].mr, js[k].mc, js[k].mz);
                c.run(files[k]->path());
                got[k].push_back(digest(c));
            }
        });
    for (auto &t : ts)
        t.join();
    for (std::size_t k = 0; k < js.size(); ++k)
        EXPECT_EQ(got[k], std::vector<uint64_t>(reps, want[k])) << "file " << k;
}
