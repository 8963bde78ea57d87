// test_shortest.cpp - mpsread's number text (src/output/shortest.h) is the text
// of std::to_chars for every kind of double, its quick ways included, and
// reads back to the same bits.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/shortest.h"

namespace {

// Compares the text mps::shortest writes for a double with that of std::to_chars, over four lists
// of values. Each list comes from a generator function held in a test parameter; the test body
// calls it and hands the result to expectsame, which also parses the text back with strtod. The
// random lists use fixed seeds, so a failing value turns up again on the next run.
std::string ours(double v) {
    char b[mps::shortestmax];
    return std::string(b, mps::shortest(b, v));
}

std::string theirs(double v) {
    // The shortest round-trip text of a double takes at most 24 characters, as in
    // -1.7976931348623157e+308, so the error code of to_chars needs no check.
    char b[64];
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

// Checks every value; stops at the first few differences.
void expectsame(const std::vector<double> &values) {
    int bad = 0;
    for (double v : values) {
        std::string t = ours(v);
        double back = std::strtod(t.c_str(), nullptr);
        // Bits are compared because -0.0 == 0.0 holds, and a lost minus sign would pass a plain
        // comparison.
        if (t != theirs(v) || std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(v)) {
            ADD_FAILURE() << "value " << theirs(v) << ": wrote " << t;
            if (++bad == 5)
                return;
        }
    }
}

std::vector<double> wholenumbers() { // every one around the quick way's limit of 10^5
    std::vector<double> v;
    for (int i = -100001; i <= 100001; ++i)
        v.push_back(i);
    for (double x :
         {1e5, 1e6, 1234567.0, 2147483647.0, 2147483648.0, -2147483649.0, 1e15, 9007199254740993.0})
        v.push_back(x);
    return v;
}

std::vector<double> decimals() { // m / 10^k and their neighbours, k = 1..12
    std::mt19937_64 rng(17);
    std::vector<double> v;
    double scale = 1;
    for (int k = 1; k <= 12; ++k) {
        scale *= 10;
        for (int n = 0; n < 20000; ++n) {
            // The bound keeps the quotient within 10^5 in size: for k = 1, m stays below 10^6 and
            // d reaches at most 99999.9.
            double m = static_cast<double>(rng() % static_cast<uint64_t>(1e5 * scale));
            double d = (n % 2 ? -m : m) / scale;
            v.push_back(d);
            // One step away from a short decimal, the shortest text usually needs 16 or 17 digits,
            // so a shortcut that rounds too early shows here.
            v.push_back(std::nextafter(d, 1e300));
            v.push_back(std::nextafter(d, -1e300));
        }
    }
    return v;
}

std::vector<double> edges() { // the quick ways' bounds, zeros, tiny and huge numbers
    std::vector<double> v = {0.0,
                             -0.0,
                             0.1,
                             -0.1,
                             0.099999999,
                             0.0999999999999999,
                             0.3,
                             1.0 / 3,
                             2.0 / 3,
                             99999.999999999,
                             99999.9999999999,
                             1e-9,
                             0.000000001,
                             0.05,
                             0.001,
                             0.0001,
                             1e-5,
                             1e21,
                             1e22,
                             1e23,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             0.1 + 0.2,
                             1e300 * 10};
    for (double x : {0.1, 1e5, 1.0, 10.0})
        for (double d : {x, -x}) {
            v.push_back(std::nextafter(d, 0.0));
            // Doubling keeps the sign, so this steps away from zero for both signs: -10 moves
            // towards -20.
            v.push_back(std::nextafter(d, d * 2));
        }
    v.pop_back(); // keep every value finite
    return v;
}

std::vector<double> anybits() { // doubles of random bit patterns, finite ones
    std::mt19937_64 rng(4);
    std::vector<double> v;
    while (v.size() < 200000) {
        double d = std::bit_cast<double>(rng());
        // Patterns with all exponent bits set are infinities or NaNs; they are dropped and the
        // loop draws again.
        if (std::isfinite(d))
            v.push_back(d);
    }
    return v;
}

struct kind {
    const char *name;
    // A pointer rather than a list, so the values are built only when the test runs.
    std::vector<double> (*values)();
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of kind.
void PrintTo(const kind &k, std::ostream *os) { *os << k.name; }

class Shortest : public testing::TestWithParam<kind> {};

TEST_P(Shortest, IsTheTextOfToCharsAndReadsBack) { expectsame(GetParam().values()); }

INSTANTIATE_TEST_SUITE_P(kinds, Shortest,
                         testing::Values(kind{"whole_numbers", wholenumbers}, kind{"decimals", decimals},
                                         kind{"edges", edges}, kind{"any_bits", anybits}),
                         [](const testing::TestParamInfo<kind> &i) { return std::string(i.param.name); });

} // namespace
