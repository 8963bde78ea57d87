// test_gzip.cpp - gzip-compressed files read as their plain contents do;
// a corrupt or truncated stream is never a success, from a file or from
// memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;
namespace fs = std::filesystem;

namespace {

// Every array whole, sentinels and guards included.
void expectsamecall(const call &a, const call &b) {
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.nrows, b.nrows);
    EXPECT_EQ(a.ncols, b.ncols);
    EXPECT_EQ(a.nnz, b.nnz);
    EXPECT_EQ(a.nqcols, b.nqcols);
    EXPECT_EQ(a.nqnz, b.nqnz);
    EXPECT_EQ(a.rowind, b.rowind);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.rhs, b.rhs);
    EXPECT_EQ(a.lower, b.lower);
    EXPECT_EQ(a.upper, b.upper);
    EXPECT_EQ(a.colcount, b.colcount);
    EXPECT_EQ(a.qcolcount, b.qcolcount);
    EXPECT_EQ(a.cost, b.cost);
}

std::vector<std::string> bundled() {
    std::vector<std::string> out;
    for (const char *dir : {MPSINP_TESTDATA, MPSINP_EXAMPLES})
        for (const auto &e : fs::directory_iterator(dir))
            if (e.path().extension() == ".mps")
                out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A file that crosses several read buffers, with CRLF line ends and a
// comment or two: 3000 columns of 4 entries.
std::string largefile() {
    std::string s = "NAME          LARGE\r\nROWS\r\n N  COST\r\n";
    for (int i = 1; i <= 200; ++i)
        s += rec(i % 2 ? " L" : " G", "R" + std::to_string(i)) + "\r\n";
    s += "COLUMNS\r\n* a comment line\r\n";
    for (int j = 1; j <= 3000; ++j) {
        const std::string col = "C" + std::to_string(j);
        s += rec("", col, "COST", std::to_string(j % 7 + 1), "R" + std::to_string(j % 200 + 1), "1.5") +
             "\r\n";
        s += rec("", col, "R" + std::to_string((j * 13) % 200 + 1), "-2.25e1") + "\r\n";
    }
    s += "RHS\r\n" + rec("", "RHS", "R1", "10") + "\r\nENDATA\r\n";
    return s;
}

} // namespace

TEST(Gzip, FilesReadAsTheirPlainContents) {
    if (!zlibbuilt())
        GTEST_SKIP() << "built without zlib (MPSINP_ZLIB=OFF)";
    struct tcase {
        std::string name, contents;
    };
    std::vector<tcase> cases;
    for (const std::string &f : bundled())
        cases.push_back({fs::path(f).filename().string(), slurpfile(f)});
    cases.push_back({"large", largefile()});
    cases.push_back({"ctrl-z", small() + "\x1a" + "garbage that is not read\n"});
    for (const tcase &t : cases) {
        SCOPED_TRACE(t.name);
        const tempfile plain(t.contents);
        call a(300, 3200, 13000);
        a.run(plain.path());
        ASSERT_EQ(a.status, 0) << a.msg();
        // One member; members cut in the middle of a line, and at places
        // that cross the read buffer's quarter and its whole.
        const std::size_t n = t.contents.size();
        const std::vector<std::string> forms = {
            gzipped(t.contents), gzipped(t.contents, {n / 3, n / 3 + 1, 2 * n / 3}),
            n > 70000 ? gzipped(t.contents, {16384, 65536}) : gzipped(t.contents, {0, n / 2})};
        for (std::size_t k = 0; k < forms.size(); ++k) {
            SCOPED_TRACE("form " + std::to_string(k));
            const tempfile gz(forms[k], "t.mps.gz");
            call b(300, 3200, 13000);
            b.run(gz.path());
            expectsamecall(a, b);
        }
    }
}

TEST(Gzip, CorruptOrTruncatedStreamsFail) {
    if (!zlibbuilt())
        GTEST_SKIP() << "built without zlib (MPSINP_ZLIB=OFF)";
    const std::string good = gzipped(datafile("afiro.mps"));
    ASSERT_GT(good.size(), 100u);
    std::vector<std::pair<std::string, std::string>> bad;
    // Cut anywhere after the magic, the trailer's last byte included.
    for (std::size_t at = 2; at < good.size(); at += at < 40 ? 1 : 37)
        bad.push_back({"cut at " + std::to_string(at), good.substr(0, at)});
    bad.push_back({"cut before the last byte", good.substr(0, good.size() - 1)});
    // Every bit of a byte flipped, from the compressed data to the end
    // (the header's time, flags and system bytes may change freely).
    for (std::size_t at = 10; at < good.size(); at += 23) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0xff);
        bad.push_back({"flipped at " + std::to_string(at), s});
    }
    bad.push_back({"trailing bytes", good + "junk\n"});
    bad.push_back({"a second member cut short", good + good.substr(0, 20)});
    for (const auto &[name, contents] : bad) {
        SCOPED_TRACE(name);
        const tempfile f(contents, "t.mps.gz");
        // Room for whatever a flipped byte makes of the data before the
        // fault: the read fails there, or at the check after ENDATA.
        call c(1000, 1000, 10000);
        c.run(f.path());
        EXPECT_EQ(c.status, -1) << c.msg();
        EXPECT_TRUE(c.guardsintact());
        const sizing z = sizeof_(f.path());
        EXPECT_EQ(z.status, -1) << z.message;
        if (c.msg() == "Wrong MPS file" || c.msg() == "FATAL : NAME  RECORD NOT FOUND") {
            EXPECT_EQ(z.message, c.message);
        }
        // The same bytes in memory: the lines end in a read error, or the
        // stream is found unsound after the last of them.
        records rs(inmemory, contents);
        const unsigned char *text = nullptr;
        std::size_t len = 0;
        int r;
        while ((r = mps::nextline(rs.c->src, text, len)) == 1) {
        }
        EXPECT_TRUE(r == -1 || !mps::srcsound(rs.c->src)) << "the lines ended with " << r;
    }
}

TEST(Gzip, EachInflateReservationFailing) {
    if (!zlibbuilt())
        GTEST_SKIP() << "built without zlib (MPSINP_ZLIB=OFF)";
    const tempfile f(gzipped(small()), "t.mps.gz");
    {
        tracker tr;
        mps::alloc a = tr.hooks();
        call c(5, 5, 20);
        c.run(f.path(), &a);
        ASSERT_EQ(c.status, 0) << c.msg();
        // ten tables, the read buffer, the inflate stream, zlib's state
        // and its window, given back in reverse order
        ASSERT_EQ(tr.reserved, 14);
        EXPECT_EQ(tr.released, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_GE(tr.sizes[13], std::size_t{32768}) << "the window";
    }
    const int fds = openfds();
    for (int n = 11; n <= 14; ++n) {
        SCOPED_TRACE("reservation " + std::to_string(n));
        tracker tr;
        tr.failat = n;
        mps::alloc a = tr.hooks();
        call c(5, 5, 20);
        c.run(f.path(), &a);
        EXPECT_EQ(c.status, -2);
        EXPECT_EQ(c.message, text99("Memory allocation"));
        EXPECT_EQ(c.nrows, isent) << "nothing but status and message written";
        EXPECT_TRUE(tr.live.empty());
        std::vector<int> want;
        for (int k = n - 1; k >= 1; --k)
            want.push_back(k);
        EXPECT_EQ(tr.released, want);
        EXPECT_EQ(openfds(), fds);
        // The sizing pass: the buffer, then the inflate storage.
        tracker ts;
        ts.failat = n - 10;
        mps::alloc as = ts.hooks();
        const sizing z = sizeof_(f.path(), &as);
        EXPECT_EQ(z.status, -2);
        EXPECT_EQ(z.message, text99("Memory allocation"));
        EXPECT_EQ(z.maxrows, isent);
        EXPECT_TRUE(ts.live.empty());
    }
}

// The magic followed by what no gzip stream holds: with zlib a corrupt
// stream, without it the raw bytes; no NAME record either way.
TEST(Gzip, MagicBytesAloneAreNoFile) {
    const tempfile f(std::string("\x1f\x8b\x08\x00", 4) + "not inflated\n", "t.mps.gz");
    call c(5, 5, 20);
    c.run(f.path());
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.msg(), "FATAL : NAME  RECORD NOT FOUND");
}
