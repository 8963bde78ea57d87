// test_source.cpp - bytes in memory read as a file holding them is read:
// the same lines, the same records, the same end and the same soundness,
// over inputs that meet every edge of the line reader (carriage returns,
// Ctrl-Z, lines across the first read and the buffer's end, lines longer
// than the buffer, gzip members whole, cut short or followed by junk).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;

namespace {

constexpr std::size_t bufsize = mps::source::bufsize;
constexpr std::size_t firstread = mps::source::firstread;

// n bytes of complete lines of up to 61 bytes, each a record of the ROWS
// section (" N  Rk"), so that they read as lines and as records.
std::string rowlines(std::size_t n) {
    std::string s;
    for (int k = 1; n > 0; ++k) {
        std::string ln = " L  R" + std::to_string(k);
        if (ln.size() + 1 > n)
            ln = std::string(n - 1, ' ');
        s += ln + "\n";
        n -= ln.size() + 1;
    }
    return s;
}

// Everything the line reader gives, one entry a line (its first bytes, at
// most 80, and its length), then the code that ended the lines, whether it
// stays the end, and the source's soundness at the end.
std::string linetrace(mps::source &src) {
    std::string out;
    const unsigned char *text = nullptr;
    std::size_t len = 0;
    int r;
    while ((r = mps::nextline(src, text, len)) == 1) {
        out += std::string(reinterpret_cast<const char *>(text), len < 80 ? len : 80);
        out += " [" + std::to_string(len) + "]\n";
    }
    out += "end " + std::to_string(r) + ", then " + std::to_string(mps::nextline(src, text, len));
    out += mps::srcsound(src) ? ", sound" : ", unsound";
    return out;
}

std::string bitsof(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return std::to_string(u);
}

// Everything the record reader gives after the NAME line: the NAME
// record's status, each record's fields (values bit for bit), and the
// status and message at the end.
std::string recordtrace(records &rs) {
    rs.name();
    std::string out = "name " + std::to_string(rs.status) + "\n";
    while (rs.status == 0 && rs.next()) {
        const mps::record &r = rs.r();
        out += std::string(r.code, 3) + "|" + std::string(r.name1, 8) + "|" + std::string(r.name2, 8) + "|" +
               bitsof(r.value1) + "|" + std::string(r.name3, 8) + "|" + bitsof(r.value2) + "\n";
    }
    out += "status " + std::to_string(rs.status) + " " + rs.msg();
    out += mps::srcsound(rs.c->src) ? ", sound" : ", unsound";
    return out;
}

struct tcase {
    std::string what, contents;
};

std::vector<tcase> plaincases() {
    const std::string head = "NAME          T\nROWS\n N  COST\n";
    const std::string longline = std::string(200, 'x');
    std::vector<tcase> cases = {
        {"empty", ""},
        {"one line", "NAME\n"},
        {"no final line feed", head + " L  R1"},
        {"CRLF", "NAME          T\r\nROWS\r\n N  COST\r\n L  R1\r\n"},
        {"a lone CR inside a line, CR CR LF", "NAME\nRO\rWS\n N  COST\r\r\n"},
        {"CR before a Ctrl-Z", head + " L  R1\r\x1a"},
        {"Ctrl-Z first", "\x1aNAME\n"},
        {"Ctrl-Z inside a line", head + " L  R\x1a" + "1\n L  R2\n"},
        {"Ctrl-Z at a line start", head + "\x1a L  R2\n"},
        {"first byte 0x1f, not gzip", "\x1f" + head},
        {"the gzip magic alone", std::string("\x1f\x8b", 2)},
        {"long line", head + longline + "\n" + " L  R1\n"},
        {"line longer than the buffer", head + std::string(3 * bufsize + 7, 'y') + "\n L  R1\n"},
        {"line longer than the buffer, no line feed", head + std::string(bufsize + 1, 'y')},
    };
    // Line ends, long lines and Ctrl-Z just before, at and after the end of
    // the first read and of the first full buffer after it.
    for (std::size_t edge : {firstread, firstread + bufsize, firstread + 2 * bufsize}) {
        for (std::size_t back : {1, 2, 40, 63, 64, 65}) {
            const std::string at = std::to_string(edge) + " - " + std::to_string(back);
            const std::string before = head + rowlines(edge - back - head.size());
            cases.push_back({"line feed at " + at, before + std::string(back - 1, 'z') + "\n L  R1\n"});
            cases.push_back({"CR LF across " + at, before + std::string(back - 1, 'z') + "\r\n L  R1\n"});
            cases.push_back({"long line from " + at, before + longline + "\n L  R1\n"});
            cases.push_back({"Ctrl-Z at " + at, before + std::string(back - 1, 'z') + "\x1a L  R1\n"});
            cases.push_back(
                {"record from " + at, before + rec("", "COLUMN1", "COST", "1.5", "R1", "-2") + "\n"});
        }
    }
    return cases;
}

// The cases as gzip members: whole, cut into several members, cut short,
// followed by junk.
std::vector<tcase> gzipcases() {
    std::vector<tcase> cases;
    const std::string head = "NAME          T\nROWS\n N  COST\n";
    const std::string large = head + rowlines(3 * bufsize) + "\x1a" + "not read\n";
    for (const tcase &t :
         {tcase{"small", small()}, tcase{"large", large}, tcase{"CRLF", "NAME\r\nROWS\r\n"}}) {
        const std::size_t n = t.contents.size();
        const std::string one = gzipped(t.contents);
        cases.push_back({"gzip " + t.what, one});
        cases.push_back({"gzip members " + t.what, gzipped(t.contents, {n / 3, n / 3 + 1, 2 * n / 3})});
        cases.push_back({"gzip cut short " + t.what, one.substr(0, one.size() - 3)});
        cases.push_back({"gzip and junk " + t.what, one + "junk\n"});
    }
    return cases;
}

void expectsameasfile(const tcase &t) {
    SCOPED_TRACE(t.what);
    const tempfile f(t.contents);
    {
        records fromfile(f.path());
        records frommemory(inmemory, t.contents);
        EXPECT_EQ(linetrace(frommemory.c->src), linetrace(fromfile.c->src));
    }
    records fromfile(f.path());
    records frommemory(inmemory, t.contents);
    EXPECT_EQ(recordtrace(frommemory), recordtrace(fromfile));
}

} // namespace

TEST(Source, MemoryReadsAsTheFile) {
    for (const tcase &t : plaincases())
        expectsameasfile(t);
}

TEST(Source, GzipInMemoryReadsAsTheFile) {
    if (!zlibbuilt())
        GTEST_SKIP() << "built without zlib (MPSINP_ZLIB=OFF)";
    for (const tcase &t : gzipcases())
        expectsameasfile(t);
}

// The bytes in memory are read where they stand, and only as far as
// given: a block that is the front of a larger one ends where it is cut,
// with the bytes after it never read.
TEST(Source, MemoryEndsWhereTheBlockEnds) {
    const std::string all = small() + "* after the block\n";
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, all.find("RHS"), all.find("* after")}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        mps::source src;
        mps::srcmemory(src, reinterpret_cast<const unsigned char *>(all.data()), cut);
        std::vector<unsigned char> buf(bufsize);
        const mps::alloc heap = {[](void *, std::size_t n) { return std::malloc(n); },
                                 [](void *, void *p) { std::free(p); }, nullptr};
        ASSERT_TRUE(mps::srcstart(src, buf.data(), heap));
        const std::string got = linetrace(src);
        mps::srcclose(src);
        const tempfile f(all.substr(0, cut));
        records fromfile(f.path());
        EXPECT_EQ(got, linetrace(fromfile.c->src));
    }
}
