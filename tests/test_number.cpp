// test_number.cpp - the number rule for a 12-character numeric field: the
// forms that read, the forms that read 0.0, the magnitude limits, correct
// rounding against the C library's conversion, and the shortcut for the
// common shapes against the whole rule.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <charconv>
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
        double want = mps::readnumbyrule(field.data());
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

// --- The shortcut, bit for bit against the whole rule and std::from_chars ---

// Compares what readnum gives for a field with the whole rule, bit for bit
// (the sign of a zero included), and, when the plain text of the number is
// given, with std::from_chars on it wherever the value is a normal double.
class agreement {
  public:
    void check(const std::string &field, const std::string &plain = "") {
        ASSERT_EQ(field.size(), 12u) << show(field);
        const double got = mps::readnum(field.data());
        const double rule = mps::readnumbyrule(field.data());
        ++fields_;
        if (std::memcmp(&got, &rule, sizeof got) != 0 && ++failures_ <= 10)
            ADD_FAILURE() << "field " << show(field) << " read " << got << ", the whole rule gives " << rule;
        if (plain.empty())
            return;
        double ref;
        const char *b = plain.data() + (plain[0] == '+'), *e = plain.data() + plain.size();
        const auto r = std::from_chars(b, e, ref);
        ASSERT_TRUE(r.ptr == e) << plain; // the plain text is a number
        if (r.ec != std::errc() || !(std::fabs(ref) >= DBL_MIN && std::fabs(ref) <= DBL_MAX))
            return;
        ++referenced_;
        if (!same(got, ref) && ++failures_ <= 10)
            ADD_FAILURE() << "field " << show(field) << " read " << got << ", from_chars(\"" << plain
                          << "\") gives " << ref;
    }
    long fields() const { return fields_; }
    long referenced() const { return referenced_; }
    int failures() const { return failures_; }

  private:
    long fields_ = 0, referenced_ = 0;
    int failures_ = 0;
};

// The texts of the value m * 10^q that fit a field: the digits of m with
// the point at every place (and none), the exponent that then remains
// after E, d+ or a bare sign (none for 0), with no sign, "+" or "-" in
// front; each right-aligned, left-aligned and in the middle, or in every
// column it fits. The plain text for from_chars goes with each.
std::vector<std::pair<std::string, std::string>> texts(uint64_t m, int q, bool everycolumn = false) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string digits = std::to_string(m);
    const int nd = static_cast<int>(digits.size());
    for (int frac = -1; frac <= nd; ++frac) { // -1: no point
        std::string mant = digits;
        if (frac >= 0)
            mant.insert(static_cast<std::size_t>(nd - frac), ".");
        const int e = q + (frac > 0 ? frac : 0);
        const std::string ee = std::to_string(e < 0 ? -e : e), es = e < 0 ? "-" : "+";
        std::vector<std::string> exps;
        if (e == 0)
            exps = {"", "E0"};
        else
            exps = {(e < 0 ? "E-" : "E") + ee, "d" + es + ee, es + ee};
        for (const std::string &x : exps)
            for (const char *sign : {"", "+", "-"}) {
                const std::string body = sign + mant + x;
                if (body.size() > 12)
                    continue;
                const std::string plain = sign + mant + (e != 0 ? "e" + std::to_string(e) : "");
                const std::size_t room = 12 - body.size();
                if (everycolumn)
                    for (std::size_t col = 1; col <= room + 1; ++col)
                        out.push_back({at(body, col), plain});
                else
                    for (std::size_t col : {room + 1, std::size_t{1}, room / 2 + 1})
                        out.push_back({at(body, col), plain});
            }
    }
    return out;
}

// The power of ten the shortcut multiplies by for a field of the common
// shapes, as number.cpp lays it out: the digits as one 12-digit number,
// the columns outside the mantissa zeros, the digits after the point moved
// into its place; then the units digit stands in the column before p, the
// point's column or the one after the mantissa, and the power is
// exponent + p - 12. 99 for a field without digits.
int tablepower(const std::string &field) {
    std::size_t k = field.find_first_not_of(' ');
    if (k == std::string::npos)
        return 99;
    if (field[k] == '+' || field[k] == '-')
        ++k;
    int p = -1;
    for (; k < 12 && (std::isdigit(static_cast<unsigned char>(field[k])) || field[k] == '.'); ++k)
        if (field[k] == '.')
            p = static_cast<int>(k);
    if (p < 0)
        p = static_cast<int>(k);
    int e = 0;
    if (k < 12 && field[k] != ' ') {
        k += field[k] != '+' && field[k] != '-'; // the letter
        e = std::atoi(field.c_str() + k);
    }
    return e + p - 12;
}

// Every shape the shortcut takes, and the shapes next to them: 1 to 12
// mantissa digits, the point at every place or none, no sign, "+" or "-",
// every exponent form (each letter in either case, the bare sign, with and
// without its sign, no digit to four digits), every column a number of that
// length can start in.
TEST(NumberShortcut, EveryShapeAgreesWithTheWholeRule) {
    std::mt19937_64 gen(20250101);
    const std::vector<std::string> introducers = {"E", "e", "D", "d", "Q", "q", "+", "-"};
    const std::vector<std::string> esigns = {"", "+", "-"};
    const std::vector<std::string> edigits = {"", "0", "7", "09", "22", "23", "99", "308", "0022", "1000"};
    agreement a;
    for (int nd = 1; nd <= 12; ++nd) {
        // A few digit strings of this length: random, leading zeros, zeros,
        // nines.
        std::vector<std::string> mantissas;
        for (int k = 0; k < 2; ++k) {
            std::string d;
            for (int i = 0; i < nd; ++i)
                d += static_cast<char>('0' + gen() % 10);
            mantissas.push_back(d);
        }
        mantissas.push_back(std::string(static_cast<std::size_t>(nd - 1), '0') + "3");
        mantissas.push_back(std::string(static_cast<std::size_t>(nd), '0'));
        mantissas.push_back(std::string(static_cast<std::size_t>(nd), '9'));
        for (const std::string &digits : mantissas)
            for (int point = -1; point <= nd; ++point) {
                std::string mant = digits;
                if (point >= 0)
                    mant.insert(static_cast<std::size_t>(point), ".");
                std::vector<std::pair<std::string, std::string>> exps = {{"", ""}};
                for (const std::string &in : introducers)
                    for (const std::string &es : esigns) {
                        if ((in == "+" || in == "-") && !es.empty())
                            continue; // a bare sign is the exponent's sign
                        for (const std::string &ed : edigits) {
                            const bool bare = in == "+" || in == "-";
                            std::string plain;
                            if (!ed.empty())
                                plain = "e" + (bare ? in : es) + ed;
                            exps.push_back({in + es + ed, plain});
                        }
                    }
                for (const auto &[x, xplain] : exps)
                    for (const char *sign : {"", "+", "-"}) {
                        const std::string body = sign + mant + x;
                        if (body.size() > 12)
                            continue;
                        // A letter without digits reads as exponent 0, but
                        // not in the last column: the plain text only for
                        // exponents with digits.
                        const bool readable = x.empty() || !xplain.empty();
                        const std::string plain = readable ? sign + mant + xplain : "";
                        for (std::size_t col = 1; col + body.size() <= 13; ++col)
                            a.check(at(body, col), plain);
                    }
            }
    }
    EXPECT_EQ(a.failures(), 0) << "of " << a.fields() << " fields";
    EXPECT_GT(a.referenced(), a.fields() / 4); // the reference took part
}

// Decimals nearest to the points half-way between two doubles, and to the
// doubles themselves. With 2^u * m = N * 5^k + r, the value m / 10^k is
// (N + r / 5^k) * 2^-(u + k); for N in [2^53, 2^54) the doubles there are
// the even N and the half-way points the odd N, and N is odd exactly when
// r is. So m = r * 2^-u modulo 5^k, plus multiples of 5^k, lies within
// |r| / 5^k of a half-way point (r odd) or of a double (r even), in units
// of the distance between the two. For each k and u the first three such m
// with |r| up to 3000 (30000 for k >= 15) that fit a field, in every
// column: together they reach every power of ten from 10^-4 to 10^-22 the
// shortcut multiplies by. (From 10^-1 to 10^-3 no decimal comes near
// enough to a half-way point to matter.)
TEST(NumberShortcut, NearHalfWayPointsForEveryPowerOfTen) {
    agreement a;
    std::vector<int> perpower(34);
    for (int k = 1; k <= 22; ++k) {
        uint64_t five = 1;
        for (int i = 0; i < k; ++i)
            five *= 5;
        for (int u = 1; u <= 130; ++u) {
            const double lo = std::ldexp(static_cast<double>(five), 53 - u);
            const double hi = std::min(std::ldexp(static_cast<double>(five), 54 - u), 1e11);
            if (lo >= 1e11)
                continue;
            if (hi < 1)
                break;
            uint64_t inv = 1; // 2^-u modulo 5^k
            for (int i = 0; i < u; ++i)
                inv = inv % 2 == 0 ? inv / 2 : inv / 2 + five / 2 + 1;
            int found = 0;
            const int rmax = k < 15 ? 3000 : 30000;
            const double fits = k <= 11 ? 1e11 : 1e8; // digits + point, or digits + E-kk
            uint64_t x = 0;                           // r * 2^-u modulo 5^k
            for (int r = 1; r <= rmax && found < 3; ++r) {
                x = x + inv >= five ? x + inv - five : x + inv;
                for (uint64_t first : {x, five - x}) { // r and -r
                    const double j0 =
                        std::ceil((lo - static_cast<double>(first)) / static_cast<double>(five));
                    uint64_t m = first + (j0 > 0 ? static_cast<uint64_t>(j0) : 0) * five;
                    for (int n = 0; n < 3 && static_cast<double>(m) < std::min(hi, fits); ++n, m += five) {
                        const auto t = texts(m, -k, true);
                        found += !t.empty();
                        for (const auto &[field, plain] : t) {
                            a.check(field, plain);
                            const int q = tablepower(field);
                            if (q >= -33 && q < 0)
                                ++perpower[static_cast<std::size_t>(-q)];
                        }
                    }
                }
            }
        }
    }
    for (int q = 4; q <= 22; ++q)
        EXPECT_GT(perpower[static_cast<std::size_t>(q)], 0) << "no field near a half-way point for 10^-" << q;
    EXPECT_EQ(a.failures(), 0) << "of " << a.fields() << " fields";
}

// Ties: m * 10^q exactly half-way between two doubles, possible for q >= 0
// only. With m = o * 2^j, o odd, o * 5^q in [2^53, 2^54) is half-way between
// two doubles; even o are doubles. The first, last and a few other o of
// that range for every q where they fit a field (q = 9 to 22), times 2^j,
// and the numbers next to them.
TEST(NumberShortcut, TiesForEveryPowerOfTen) {
    std::mt19937_64 gen(7);
    agreement a;
    for (int q = 9; q <= 22; ++q) {
        const double five = std::pow(5.0, q);
        const uint64_t lo = static_cast<uint64_t>(std::ceil(std::ldexp(1.0, 53) / five)) | 1;
        const uint64_t hi = static_cast<uint64_t>(std::ldexp(1.0, 54) / five);
        std::vector<uint64_t> odd = {lo, lo + 2, hi - 1 - (hi % 2 == 0 ? 1 : 0)};
        for (int n = 0; n < 8 && hi > lo; ++n)
            odd.push_back(lo + 2 * (gen() % ((hi - lo) / 2 + 1)));
        const long before = a.fields();
        for (uint64_t o : odd)
            for (int j = 0; j <= 3; ++j)
                for (uint64_t m : {o << j, (o << j) + 1, (o << j) - 1})
                    for (const auto &[field, plain] : texts(m, q))
                        a.check(field, plain);
        EXPECT_GT(a.fields(), before) << "no tie fits a field for 10^" << q;
    }
    EXPECT_EQ(a.failures(), 0) << "of " << a.fields() << " fields";
    EXPECT_GT(a.referenced(), 0);
}

// For every power of ten from 10^-33 to 10^33 the shortcut multiplies by,
// 2000 random numbers of up to 8 digits laid out so that the shortcut
// takes that power: a sign or none, the point anywhere or none, then the
// exponent that the column of the point asks for, after E, D- or a bare
// sign. Against the whole rule and from_chars.
TEST(NumberShortcut, EveryPowerOfTenOnRandomNumbers) {
    std::mt19937_64 gen(424242);
    agreement a;
    for (int t = -33; t <= 33; ++t) {
        int made = 0;
        while (made < 2000) {
            const int nd = 1 + static_cast<int>(gen() % 8);
            std::string mant;
            for (int i = 0; i < nd; ++i)
                mant += static_cast<char>('0' + gen() % 10);
            const int point = static_cast<int>(gen() % static_cast<unsigned>(nd + 2)) - 1; // -1: none
            if (point >= 0)
                mant.insert(static_cast<std::size_t>(point), ".");
            const std::string sign = gen() % 2 ? "" : gen() % 2 ? "+" : "-";
            const int style = static_cast<int>(gen() % 3);
            const std::size_t col = gen() % 12;
            // The units digit stands before column p.
            const int p = static_cast<int>(col + sign.size()) + (point >= 0 ? point : nd);
            const int e = t + 12 - p;
            const std::string ee = std::to_string(e < 0 ? -e : e);
            const std::string x = style == 0   ? (e < 0 ? "E-" : "E") + ee
                                  : style == 1 ? (e < 0 ? "D-" : "D+") + ee
                                               : (e < 0 ? "-" : "+") + ee;
            const std::string body = sign + mant + x;
            if (col + body.size() > 12)
                continue;
            const std::string field = at(body, col + 1);
            ASSERT_EQ(tablepower(field), t) << show(field);
            a.check(field, sign + mant + "e" + std::to_string(e));
            ++made;
        }
    }
    EXPECT_EQ(a.failures(), 0) << "of " << a.fields() << " fields";
    EXPECT_GT(a.referenced(), a.fields() / 2);
}

} // namespace

namespace {

// A free-format field is read in place from the line when 16 bytes can be
// read there, without its copy into a 12-character field: whatever stands
// after it (digits, letters, signs) must change nothing. Both readings
// must agree, in their verdict and bit for bit, on every field up to 14
// characters drawn from the characters the rule distinguishes.
TEST(FreeField, ReadInPlaceAgreesWithTheCopiedField) {
    std::mt19937_64 gen(20270102);
    auto pick = [&gen](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const std::string alphabet = "0123456789.+-eEdDqQx";
    int failures = 0;
    long numbers = 0;
    for (int t = 0; t < 400000; ++t) {
        std::string body;
        const int len = pick(1, 14);
        for (int k = 0; k < len; ++k) {
            // Mostly digits, so that most fields are numbers.
            body += pick(0, 2)
                        ? static_cast<char>('0' + pick(0, 9))
                        : alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        }
        char line[64];
        for (char &ch : line)
            ch = alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        std::memcpy(line + 3, body.data(), body.size());
        double inplace = -1.0, copied = -2.0;
        const bool a = mps::readfield(line + 3, body.size(), inplace, true);
        const bool b = mps::readfield(body.data(), body.size(), copied, false);
        numbers += b;
        if ((a != b || (b && std::memcmp(&inplace, &copied, sizeof inplace) != 0)) && ++failures <= 10)
            ADD_FAILURE() << "field " << show(body) << ": in place " << a << " " << inplace << ", copied "
                          << b << " " << copied;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(numbers, 100000); // most fields were numbers
}

} // namespace
