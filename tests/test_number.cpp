// test_number.cpp - the number rule for a 12-character numeric field: the
// forms that read, the forms that read 0.0, the magnitude limits, and
// correct rounding against the C library's conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support.h"

namespace {

// s right-aligned in a 12-character field.
std::string right(const std::string &s) { return std::string(12 - s.size(), ' ') + s; }
// s from column col (1 to 12) of the field, blanks around it.
std::string at(const std::string &s, std::size_t col) {
    std::string f(12, ' ');
    f.replace(col - 1, s.size(), s);
    return f;
}

// The field with tabs and other control characters made visible.
std::string show(const std::string &f) {
    std::string r = "\"";
    for (char ch : f) {
        if (ch == '\t')
            r += "\\t";
        else
            r += ch;
    }
    return r + "\"";
}

double read(const std::string &field) {
    EXPECT_EQ(field.size(), 12u) << show(field);
    return mps::readnum(field.data());
}

// Same double, bit for bit; a zero of either sign counts as 0.0.
bool same(double got, double want) {
    if (want == 0.0)
        return got == 0.0;
    return std::memcmp(&got, &want, sizeof got) == 0;
}

struct numcase {
    std::string field;
    double want;
};

void check(const std::vector<numcase> &cases) {
    for (const auto &c : cases) {
        double got = read(c.field);
        EXPECT_TRUE(same(got, c.want)) << "field " << show(c.field) << " read " << got << ", want " << c.want;
    }
}

TEST(NumberRule, BlanksAreIgnoredAnywhere) {
    check({
        {right("12"), 12.0},
        {at("12", 1), 12.0},
        {at("1 000", 3), 1000.0},
        {at("- 2.5", 1), -2.5},
        {at("-   2", 4), -2.0},
        {"1 . 5 E 3   ", 1500.0},
        {"  1.5E   3  ", 1500.0},
        {" 1 2 3 4 5 6", 123456.0},
        {std::string(12, ' '), 0.0},
        {"000000000015", 15.0},
    });
}

TEST(NumberRule, ExponentLetters) {
    check({
        {right("1.5E3"), 1500.0},
        {right("1.5e3"), 1500.0},
        {right("1.5D3"), 1500.0},
        {right("1.5d+3"), 1500.0},
        {right("1.5Q3"), 1500.0},
        {right("1.5q3"), 1500.0},
        {right("1.5E+3"), 1500.0},
        {right("1.5E-3"), 0.0015},
        {right("1.5Q-3"), 0.0015},
        {right("-1.5D-3"), -0.0015},
        {right("1E0000000001"), 10.0},
        {right("1E-000000308"), 1.0e-308},
        {right("15"), 15.0},
        {right("15E2"), 1500.0},
        {right("15."), 15.0},
        {right("5."), 5.0},
        {right(".5"), 0.5},
        {right("-.5"), -0.5},
        {right("+.5"), 0.5},
        {right("+1.5"), 1.5},
        {right("0"), 0.0},
    });
}

TEST(NumberRule, SignDirectlyAfterTheMantissaIsTheExponent) {
    check({
        {right("1.5-3"), 0.0015},
        {right("1.5+3"), 1500.0},
        {right("-1.5-3"), -0.0015},
        {right("+1.5+3"), 1500.0},
        {right(".5+1"), 5.0},
        {right("1-3"), 0.001},
        {"1.5 - 3     ", 0.0015},
    });
}

TEST(NumberRule, ExponentLetterFollowedByBlanks) {
    check({
        // The letter followed only by blanks: exponent 0.
        {at("2.5E", 1), 2.5},
        {at("1.5E", 7), 1.5}, // columns 31-34 of value1
        {at("1.5e", 8), 1.5},
        {at("-3D", 9), -3.0},
        {at("1E", 10), 1.0},
        {at("0.5q", 5), 0.5},
        // The letter in the last column of the field: unreadable.
        {at("1.5E", 9), 0.0}, // columns 33-36 of value1
        {at("2.5d", 9), 0.0},
        {at("1E", 11), 0.0},
        {at("1.5  E", 7), 0.0},
    });
}

TEST(NumberRule, UnreadableFormsReadZero) {
    check({
        // a sign or a point without a digit
        {right("+"), 0.0},
        {right("-"), 0.0},
        {right("."), 0.0},
        {right("-."), 0.0},
        {right("+.E5"), 0.0},
        // an exponent sign without digits, after a letter or alone
        {right("1.5E+"), 0.0},
        {right("1.5E-"), 0.0},
        {right("1.5-"), 0.0},
        {right("1.5+"), 0.0},
        {at("1.5-", 1), 0.0},
        // an exponent without a mantissa
        {right("E5"), 0.0},
        {right("e5"), 0.0},
        {right("-D5"), 0.0},
        {right(".E5"), 0.0},
        // a second point or sign
        {right("1.2.3"), 0.0},
        {right("1..2"), 0.0},
        {right("--1"), 0.0},
        {right("+-1"), 0.0},
        {right("1E+-3"), 0.0},
        {right("1.5-+3"), 0.0},
        {right("1-3-2"), 0.0},
        {right("1E3-2"), 0.0},
        {right("1E3.0"), 0.0},
        // other characters
        {right("1,5"), 0.0},
        {right("1\t5"), 0.0},
        {right("\t15"), 0.0},
        {at("15\t", 1), 0.0},
        {right("1x"), 0.0},
        {right("x1"), 0.0},
        {right("1F3"), 0.0},
        {right("1.5EE3"), 0.0},
        {right("1.5E3E"), 0.0},
        {right("1.5ED"), 0.0},
        {right("1.5-E3"), 0.0},
        {right("0x10"), 0.0},
        {right("inf"), 0.0},
        {right("nan"), 0.0},
        {right("1*2"), 0.0},
    });
}

TEST(NumberRule, MagnitudeLimits) {
    check({
        {right("1.0E400"), 0.0},
        {right("1.0E-400"), 0.0},
        {right("-1.0E400"), 0.0},
        // the first significant digit at the 10^308 place reads
        {right("1.0E308"), 1.0e308},
        {right("10E307"), 1.0e308},
        {right("0.1E309"), 1.0e308},
        {right("-9.99E308"), 0.0}, // beyond the largest double: 0.0 here
        {right("17976931E301"), 1.7976931e308},
        {right("17976932E301"), 0.0},
        {right("1.8E308"), 0.0},
        // above the 10^308 place
        {right("1.0E309"), 0.0},
        {right("100E307"), 0.0},
        {right("0.00001E314"), 0.0}, // 10^309
        // the first significant digit at the 10^-308 place reads, also
        // where the double is subnormal
        {right("1.0E-308"), 1.0e-308},
        {right("0.01E-306"), 1.0e-308},
        {right("-1.5E-308"), -1.5e-308},
        {right("2225074E-314"), 2.225074e-308},
        {right("9.99999E-308"), 9.99999e-308},
        // below it
        {right("9.99E-309"), 0.0},
        {right("0.001E-306"), 0.0},
        {right("-1E-309"), 0.0},
        {right("4.9E-324"), 0.0},
        // an exponent too large for a 32-bit integer
        {right("1E2147483648"), 0.0},
        {right("0E2147483648"), 0.0},
        {right("1E2147483647"), 0.0},
        {right("1E-999999999"), 0.0},
        // a zero mantissa with any exponent that fits is zero
        {right("0.0E-999"), 0.0},
        {right("000E999"), 0.0},
    });
}

// Readable numbers written every way the rule allows and compared with
// strtod on the plain form (correctly rounded in glibc). Values outside
// 1.0e-308 to the largest double read 0.0.
TEST(NumberRule, ReadableNumbersAreCorrectlyRounded) {
    std::mt19937_64 rng(20240611);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char letters[] = "EeDdQq";
    int failures = 0, checked = 0;
    for (int n = 0; n < 400000; ++n) {
        // Mantissa: 1 to 10 digits with an optional point anywhere.
        std::string mant;
        int nd = pick(1, 10);
        for (int k = 0; k < nd; ++k)
            mant += static_cast<char>('0' + (k == 0 && pick(0, 3) != 0 ? pick(1, 9) : pick(0, 9)));
        if (pick(0, 3) != 0)
            mant.insert(static_cast<std::size_t>(pick(0, nd)), ".");
        std::string sign = pick(0, 2) == 0 ? "-" : pick(0, 1) ? "" : "+";
        // Exponent: none, a letter with optional sign, or a bare sign. Its
        // size is chosen often near the limits.
        std::string body = sign + mant;
        std::string plain = body; // the same number for strtod
        int form = pick(0, 2);
        if (form != 0) {
            int e;
            switch (pick(0, 3)) {
            case 0: e = pick(-9, 9); break;
            case 1: e = pick(-30, 30); break;
            default: e = pick(290, 330) * (pick(0, 1) ? 1 : -1) - (nd - 1) * pick(0, 1); break;
            }
            std::string digits = std::to_string(e < 0 ? -e : e);
            bool neg = e < 0;
            if (form == 1) { // letter, optional sign
                std::string s = neg ? "-" : pick(0, 1) ? "+" : "";
                std::string ex = std::string(1, letters[pick(0, 5)]) + s + digits;
                if (ex.size() + body.size() <= 12) {
                    body += ex;
                    plain += "e" + s + digits;
                }
            } else { // bare sign
                std::string ex = (neg ? "-" : "+") + digits;
                if (ex.size() + body.size() <= 12) {
                    body += ex;
                    plain += "e" + ex;
                }
            }
        }
        // Spread blanks over the field: in front, between, behind.
        std::string field;
        std::size_t blanks = 12 - body.size();
        std::vector<int> where(blanks);
        for (auto &w : where)
            w = pick(0, static_cast<int>(body.size()));
        for (std::size_t k = 0; k <= body.size(); ++k) {
            for (int w : where)
                if (w == static_cast<int>(k))
                    field += ' ';
            if (k < body.size())
                field += body[k];
        }
        double want = std::strtod(plain.c_str(), nullptr);
        if (std::isinf(want) || std::fabs(want) < 1.0e-308)
            want = 0.0;
        double got = mps::readnum(field.data());
        ++checked;
        if (!same(got, want) && ++failures <= 10)
            ADD_FAILURE() << "field " << show(field) << " (" << plain << ") read " << got << ", want "
                          << want;
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
}

// Every exponent from -330 to 330 in the letter form, over a few
// mantissas, reads the same as strtod inside the readable range and 0.0
// outside it.
TEST(NumberRule, ExponentSweep) {
    int failures = 0;
    for (int e = -330; e <= 330; ++e) {
        for (const char *mant : {"1", "9.99", "1.0001", ".5", "12345"}) {
            std::string body = std::string(mant) + "E" + std::to_string(e);
            if (body.size() > 12)
                continue;
            double want = std::strtod(body.c_str(), nullptr);
            if (std::isinf(want) || std::fabs(want) < 1.0e-308)
                want = 0.0;
            double got = read(right(body));
            if (!same(got, want) && ++failures <= 10)
                ADD_FAILURE() << body << " read " << got << ", want " << want;
        }
    }
    EXPECT_EQ(failures, 0);
}

// The common shapes are converted by a shortcut; it must give what the
// whole rule gives, bit for bit and with the sign of a zero, for every
// field. Fields are drawn from the characters the rule distinguishes, in
// shapes near the shortcut's edges: one to three exponent digits, twelve
// mantissa digits, a point at either end, a sign or letter out of place.
TEST(NumberRule, ShortcutAgreesWithTheWholeRule) {
    std::mt19937_64 gen(20261222);
    auto pick = [&gen](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const std::string alphabet = "0123456789 .+-eEdDqQx\t";
    int failures = 0;
    long checked = 0;
    auto compare = [&](const std::string &field) {
        double got = mps::readnum(field.data());
        double want = mps::fullnum(field.data());
        ++checked;
        if (std::memcmp(&got, &want, sizeof got) != 0 && ++failures <= 10)
            ADD_FAILURE() << "field " << show(field) << " read " << got << ", the whole rule gives " << want;
    };
    for (int n = 0; n < 1000000; ++n) {
        std::string body;
        if (pick(0, 3) == 0) { // any characters at all
            int len = pick(1, 12);
            for (int k = 0; k < len; ++k)
                body += alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        } else { // sign, mantissa, exponent, each sometimes malformed
            if (pick(0, 2) == 0)
                body += pick(0, 1) ? '-' : '+';
            int nd = pick(0, 12);
            for (int k = 0; k < nd; ++k)
                body += static_cast<char>('0' + pick(0, 9));
            int points = pick(0, 8) == 0 ? 2 : pick(0, 2) ? 1 : 0;
            for (int k = 0; k < points; ++k)
                body.insert(static_cast<std::size_t>(pick(0, static_cast<int>(body.size()))), ".");
            if (pick(0, 1)) {
                body += "eEdDqQ+-"[pick(0, 7)];
                if (pick(0, 2) == 0)
                    body += pick(0, 1) ? '-' : '+';
                int ne = pick(0, 4);
                for (int k = 0; k < ne; ++k)
                    body += static_cast<char>('0' + pick(0, 9));
            }
        }
        if (body.size() > 12)
            body.resize(12);
        std::size_t col = static_cast<std::size_t>(pick(1, static_cast<int>(13 - body.size())));
        compare(at(body, col));
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
}

} // namespace
