// test_files.cpp - files no one has checked: NUL bytes, a directory, the
// longest path, FIFOs with and without a writer, a long line. Every call
// runs in a child process with a time limit, so a hang fails the test
// instead of stopping the suite.
#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "stress.h"

using namespace stress;
using mpstest::call;

namespace {

constexpr unsigned limit = 60; // seconds for one call

// The result of the worked example, read from a plain file.
outcome reference() {
    mpstest::tempfile t(small());
    return inchild(call(5, 5, 20), t.path(), limit);
}

// "File not found:", the first 80 characters of fname and a blank; the
// last three characters keep what they held before the call.
std::string notfound(const std::string &path) {
    return "File not found:" + mpstest::pad(path, 80) + " " + std::string(3, '#');
}

} // namespace

TEST(Files, SparseNulBytes) {
    // Holes read as NUL bytes and cost no disk: one line of 256 MiB NULs,
    // first on its own and then after a NAME record.
    struct {
        const char *what;
        std::string prefix;
        const char *want;
    } cases[] = {{"NULs only", "", "FATAL : NAME  RECORD NOT FOUND"},
                 {"NAME then NULs", "NAME\n", "FATAL : ROWS NOT FOUND"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        tempdir d;
        std::string p = d.path() + "/nul.mps";
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, k.prefix.data(), k.prefix.size()), static_cast<ssize_t>(k.prefix.size()));
        ASSERT_EQ(ftruncate(fd, off_t{256} << 20), 0);
        close(fd);
        outcome o = inchild(call(5, 5, 20), p, limit);
        ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
        EXPECT_EQ(o.status, -1);
        EXPECT_EQ(o.msg(), k.want);
        EXPECT_TRUE(o.guards);
        EXPECT_LT(o.growthkb, 4096);
    }
}

TEST(Files, DirectoryIsNotAFile) {
    tempdir d;
    outcome o = inchild(call(5, 5, 20), d.path(), limit);
    ASSERT_TRUE(o.ran);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(std::string(o.message, 99), notfound(d.path()));
    EXPECT_EQ(o.nrows, mpstest::isent);
    EXPECT_TRUE(o.guards);
}

TEST(Files, PathOfNinetyNineCharacters) {
    // A path that fills all 99 characters of fname, with no blank to end it:
    // the file opens; one character less names no file.
    tempdir d;
    std::string dir = d.path() + "/";
    ASSERT_LT(dir.size() + 10, 99u);
    std::string sub = dir + std::string(99 - dir.size() - 6, 'd');
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    std::string p = sub + "/f.mps";
    ASSERT_EQ(p.size(), 99u);
    {
        std::FILE *f = std::fopen(p.c_str(), "wb");
        ASSERT_TRUE(f);
        std::string s = small();
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    outcome want = reference();
    ASSERT_TRUE(want.ran);
    outcome full = inchild(call(5, 5, 20), p, limit);
    ASSERT_TRUE(full.ran);
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.digest, want.digest);

    outcome cut = inchild(call(5, 5, 20), p.substr(0, 98), limit);
    ASSERT_TRUE(cut.ran);
    EXPECT_EQ(cut.status, -1);
    EXPECT_EQ(std::string(cut.message, 99), notfound(p.substr(0, 98)));
    EXPECT_TRUE(cut.guards);
}

TEST(Files, FifoWithoutWriterReturns) {
    tempdir d;
    std::string p = d.path() + "/fifo";
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    outcome o = inchild(call(5, 5, 20), p, limit);
    ASSERT_TRUE(o.ran) << (o.timedout ? "the call waited for a writer" : "the call crashed");
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.msg(), "FATAL : NAME  RECORD NOT FOUND");
    EXPECT_TRUE(o.guards);
}

TEST(Files, FifoWithWriterReadsLikeAFile) {
    // The writer holds the FIFO open from before the call until after it,
    // and feeds the file in small pieces, so the reader sees short reads.
    // Once ENDATA is read nothing more is asked for, so the call returns
    // while the writer is still there.
    tempdir d;
    std::string p = d.path() + "/fifo";
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    std::string body = small();
    std::string padded = "* " + std::string(200000, 'c') + "\n" + body; // more than a pipe holds
    struct {
        const char *what;
        std::string text;
    } cases[] = {{"small file", body}, {"after a long comment", padded}};
    outcome want = reference();
    ASSERT_TRUE(want.ran);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        int wfd = -1;
        std::thread writer;
        outcome o = inchild(call(5, 5, 20), p, limit, [&] {
            wfd = open(p.c_str(), O_RDWR); // a FIFO opened for both ways does not wait
            if (wfd < 0)
                _exit(3);
            writer = std::thread([&] {
                const std::string &s = k.text;
                for (std::size_t at = 0; at < s.size(); at += 1000) {
                    std::size_t n = s.size() - at < 1000 ? s.size() - at : 1000;
                    if (write(wfd, s.data() + at, n) != static_cast<ssize_t>(n))
                        _exit(4);
                }
            });
            writer.detach();
        });
        ASSERT_TRUE(o.ran) << (o.timedout ? "no return within the time limit" : "the call crashed");
        EXPECT_EQ(o.status, 0) << o.msg();
        EXPECT_EQ(o.digest, want.digest);
    }
}

TEST(Files, LongLineInAValidFile) {
    // A data line of 64 MiB is cut at 64 characters; the rest of the file
    // reads as without it, and memory does not grow with the line.
    tempdir d;
    ASSERT_TRUE(d.hasroom(uint64_t{64} << 20));
    std::string s = small();
    std::size_t at = s.find(" L  LIM1") + 8;
    std::string p = d.path() + "/long.mps";
    writefill(p, s.substr(0, at) + std::string(60, ' '), uint64_t{64} << 20, 'x', s.substr(at));
    outcome want = reference();
    outcome o = inchild(call(5, 5, 20), p, limit);
    ASSERT_TRUE(o.ran && want.ran);
    EXPECT_EQ(o.status, 0) << o.msg();
    EXPECT_EQ(o.digest, want.digest);
    EXPECT_LT(o.growthkb, 4096);
}
