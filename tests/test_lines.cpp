// test_lines.cpp - lines of the file: line feeds, carriage returns,
// Ctrl-Z, long lines and the read buffer's boundaries. The bytes are read
// from memory, as a file holding them is read (test_source.cpp compares
// the two).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;

namespace {

constexpr std::size_t bufsize = mps::source::bufsize;

// ---------------------------------------------------------------- lines

// A line as the reader hands it out: its first bytes (at most 80) and its
// full length.
struct line {
    std::string head;
    std::size_t len;
    bool operator==(const line &o) const { return head == o.head && len == o.len; }
};

line of(const std::string &full) { return {full.substr(0, 80), full.size()}; }

// Every line the reader gives for contents, until it reports the end.
std::vector<line> readlines(const std::string &contents) {
    records rs(inmemory, contents);
    std::vector<line> out;
    const unsigned char *text = nullptr;
    std::size_t len = 0;
    int r;
    while ((r = mps::nextline(rs.c->src, text, len)) == 1 && out.size() <= contents.size()) {
        std::size_t n = std::min<std::size_t>(len, 80);
        out.push_back({std::string(reinterpret_cast<const char *>(text), n), len});
    }
    EXPECT_EQ(r, 0) << "the reader should report the end of the file";
    EXPECT_EQ(mps::nextline(rs.c->src, text, len), 0) << "the end should stay the end";
    return out;
}

// Every line for contents as linepieces gives it: all its bytes, put
// together from the pieces; "end" and the code that ended the lines last.
std::vector<std::string> piecedlines(const std::string &contents) {
    records rs(inmemory, contents);
    std::vector<std::string> out;
    std::string cur;
    const mps::piecefn take = [](void *to, const unsigned char *p, std::size_t n) {
        EXPECT_GT(n, 0u) << "no empty piece";
        static_cast<std::string *>(to)->append(reinterpret_cast<const char *>(p), n);
    };
    int r;
    while ((r = mps::linepieces(rs.c->src, take, &cur)) == 1 && out.size() <= contents.size()) {
        out.push_back(cur);
        cur.clear();
    }
    EXPECT_EQ(rs.c->src.lines, static_cast<int64_t>(out.size()));
    EXPECT_EQ(mps::linepieces(rs.c->src, take, &cur), 0) << "the end should stay the end";
    out.push_back("end " + std::to_string(r));
    return out;
}

// The lines of a text as the file format defines them, in one plain pass.
std::vector<std::string> split(const std::string &s) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == '\x1a') { // ends the file; inside a line it ends that line first
            if (!cur.empty())
                out.push_back(cur);
            return out;
        }
        if (ch == '\n') {
            if (!cur.empty() && cur.back() == '\r')
                cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

void expectlines(const std::string &contents, const std::vector<std::string> &want, const std::string &what) {
    SCOPED_TRACE(what);
    // Read whole, in pieces, the lines are the same.
    std::vector<std::string> whole = want;
    whole.push_back("end 0");
    EXPECT_TRUE(piecedlines(contents) == whole) << "the lines read whole in pieces differ";
    std::vector<line> got = readlines(contents);
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
        line w = of(want[k]);
        if (!(got[k] == w)) {
            ADD_FAILURE() << "line " << k + 1 << ": got \"" << visible(got[k].head) << "\" (length "
                          << got[k].len << "), want \"" << visible(w.head) << "\" (length " << w.len << ")";
            return;
        }
    }
}

// n bytes of complete filler lines (none longer than 100 bytes).
std::string filler(std::size_t n) {
    std::string s;
    int k = 0;
    while (n > 0) {
        std::size_t len = n > 100 ? 100 : n;
        s += std::string(len - 1, static_cast<char>('a' + k++ % 26)) + "\n";
        n -= len;
    }
    return s;
}

// Text whose first byte stands at offset pos of the file.
std::string from(std::size_t pos, const std::string &text) { return filler(pos) + text; }

// n bytes that show where in a long line they came from.
std::string pattern(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t k = 0; k < n; ++k)
        s[k] = static_cast<char>('A' + k % 23);
    return s;
}

// a followed by b.
std::vector<std::string> plus(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

struct linecase {
    const char *what;
    std::string contents;
    std::vector<std::string> want;
};

TEST(Lines, EndsOfLinesAndOfTheFile) {
    const std::vector<linecase> cases = {
        {"empty file", "", {}},
        {"LF", "AB\nCD\n", {"AB", "CD"}},
        {"CRLF", "AB\r\nCD\r\n", {"AB", "CD"}},
        {"mixed LF and CRLF", "AB\nCD\r\nEF\n", {"AB", "CD", "EF"}},
        {"empty lines", "\n\r\n\nX\n", {"", "", "", "X"}},
        {"CR inside a line", "A\rB\n", {"A\rB"}},
        {"CR at line start", "\rNAME\n", {"\rNAME"}},
        {"two CRs before LF: one dropped", "A\r\r\n", {"A\r"}},
        {"CR alone as a line", "\r\nX\n", {"", "X"}},
        {"last line without LF", "AB\nCD", {"AB", "CD"}},
        {"last line is a CR without LF", "AB\nCD\r", {"AB", "CD\r"}},
        {"single line without LF", "NAME", {"NAME"}},
        {"Ctrl-Z at a line start",
         "AB\n\x1a"
         "CD\nEF\n",
         {"AB"}},
        {"Ctrl-Z as the whole file", "\x1a", {}},
        {"Ctrl-Z first, lines behind", "\x1a\nAB\n", {}},
        {"Ctrl-Z inside a line",
         "AB\nC\x1a"
         "D\nEF\n",
         {"AB", "C"}},
        {"Ctrl-Z ends the last line", "AB\nCD\x1a", {"AB", "CD"}},
        {"CR before Ctrl-Z is kept", "AB\r\x1a\nCD\n", {"AB\r"}},
        {"Ctrl-Z after CRLF", "AB\r\n\x1a", {"AB"}},
        {"tabs are ordinary", "\tA\tB\t\n", {"\tA\tB\t"}},
        {"NUL is ordinary", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
        {"bytes above 127", "\xff\x80\xe9\n", {"\xff\x80\xe9"}},
    };
    for (const auto &c : cases) {
        expectlines(c.contents, c.want, c.what);
        // the plain splitter agrees, so it can judge the generated files below
        EXPECT_EQ(split(c.contents), c.want) << c.what;
    }
}

TEST(Lines, LongLinesAndTheBufferBoundary) {
    const std::size_t b = bufsize;
    const std::string l28 = "L" + pattern(27);
    const std::string l100 = "M" + pattern(99);
    const std::vector<linecase> cases = {
        {"line of 200000 bytes, then a short one", pattern(200000) + "\nNEXT\n", {pattern(200000), "NEXT"}},
        {"long line with CRLF", pattern(150000) + "\r\nNEXT\r\n", {pattern(150000), "NEXT"}},
        {"long last line without LF", "X\n" + pattern(140000), {"X", pattern(140000)}},
        {"long line cut by Ctrl-Z", pattern(100000) + "\x1a" + "MORE\n", {pattern(100000)}},
        {"line of exactly the buffer", pattern(b) + "\nNEXT\n", {pattern(b), "NEXT"}},
        {"line one short of the buffer", pattern(b - 1) + "\nNEXT\n", {pattern(b - 1), "NEXT"}},
        {"line one over the buffer", pattern(b + 1) + "\nNEXT\n", {pattern(b + 1), "NEXT"}},
        {"CR last of one fill, LF first of the next", from(b - 1 - 28, l28 + "\r\nNEXT\r\n"),
         plus(split(filler(b - 1 - 28)), {l28, "NEXT"})},
        {"the same with 100 bytes, the first 80 across", from(b - 1 - 100 + 40, l100 + "\r\nNEXT\n"),
         plus(split(filler(b - 1 - 60)), {l100, "NEXT"})},
        {"empty line: CR last of a fill", from(b - 1, "\r\nNEXT\n"),
         plus(split(filler(b - 1)), {"", "NEXT"})},
        {"LF last byte of a fill", from(b - 1 - 28, l28 + "\nNEXT\n"),
         plus(split(filler(b - 29)), {l28, "NEXT"})},
        {"LF first byte of a fill", from(b - 28, l28 + "\nNEXT\n"),
         plus(split(filler(b - 28)), {l28, "NEXT"})},
        {"CR last of a fill, no LF behind it", from(b - 6, "AAAAA\rBBB\n"),
         plus(split(filler(b - 6)), {"AAAAA\rBBB"})},
        {"CR across the second boundary of a long line",
         pattern(2 * b - 1) + "\r\nNEXT\n",
         {pattern(2 * b - 1), "NEXT"}},
        {"Ctrl-Z first of a fill at a line start", from(b, "\x1aNEXT\n"), split(filler(b))},
        {"Ctrl-Z first of a fill inside a line",
         from(b - 5, "AAAAA\x1a"
                     "BBB\nNEXT\n"),
         plus(split(filler(b - 5)), {"AAAAA"})},
        {"Ctrl-Z first of a fill after a CR", from(b - 6, "AAAAA\r\x1a\nNEXT\n"),
         plus(split(filler(b - 6)), {"AAAAA\r"})},
        {"file of exactly one fill ending in LF", from(b - 11, "ABCDEFGHIJ\n"),
         plus(split(filler(b - 11)), {"ABCDEFGHIJ"})},
        {"file of exactly one fill, last line without LF", from(b - 10, "ABCDEFGHIJ"),
         plus(split(filler(b - 10)), {"ABCDEFGHIJ"})},
        {"file of one fill ending in a CR", from(b - 3, "AB\r"), plus(split(filler(b - 3)), {"AB\r"})},
    };
    for (const auto &c : cases)
        expectlines(c.contents, c.want, c.what);
}

// Files of random lines, short and long, with carriage returns in and at
// the end of lines, read against the plain splitter. Lengths are drawn so
// that line ends fall on and around many buffer boundaries.
TEST(Lines, GeneratedFilesAgreeWithThePlainSplitter) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::string s;
        while (s.size() < 3 * bufsize) {
            int kind = pick(0, 19);
            std::size_t len = kind == 0  ? static_cast<std::size_t>(pick(50000, 140000))
                              : kind < 3 ? 0
                                         : static_cast<std::size_t>(pick(1, 120));
            std::string ln = pattern(len);
            for (auto &ch : ln)
                if (pick(0, 60) == 0)
                    ch = "\r\t \0\xff"[pick(0, 4)];
            if (pick(0, 1))
                ln += '\r';
            s += ln + "\n";
        }
        // Half the files end without a line feed, a third of them in a Ctrl-Z.
        if (seed % 2)
            s += pattern(static_cast<std::size_t>(pick(1, 90)));
        if (seed % 3 == 0)
            s.insert(
                static_cast<std::size_t>(pick(static_cast<int>(bufsize), static_cast<int>(s.size()) - 1)), 1,
                '\x1a');
        expectlines(s, split(s), "seed " + std::to_string(seed));
    }
}

} // namespace
