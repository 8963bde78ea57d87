// test_paths.cpp - the second routine's path (mpsinp_extra's path): a path
// of any length and in any bytes, read as fname would be, for the reading
// and the sizing task; what "File not found:" shows of it; and fname, which
// keeps its 99 characters, left alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace fs = std::filesystem;
using mpstest::call;
using mpstest::expectsame;
using mpstest::more;
using mpstest::tempfile;

namespace {

// A tree of nested folders with UTF-8 names, under a fresh temporary
// folder, whose file path takes `bytes` bytes; removed with the object.
struct deeptree {
    tempfile base{"", "unused"};
    std::string dir, file;
    explicit deeptree(std::size_t bytes, const std::string &leaf = "problème-ü.mps") {
        dir = fs::path(base.path()).parent_path().string();
        const auto left = [&] { return bytes - (dir.size() + 1 + leaf.size()); };
        for (int k = 0; left() > 250; ++k)
            dir += "/répertoire-" + std::to_string(k) + "-ÄÖÜ-ñ-€-" + std::string(150, 'x');
        dir += "/" + std::string(left() - 1, 'y');
        fs::create_directories(dir);
        file = dir + "/" + leaf;
    }
    void put(const std::string &contents) const {
        std::ofstream f(file, std::ios::binary);
        f.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
};

} // namespace

// A file under a 4,000-byte path with UTF-8 names, given in the extra:
// both tasks read it as they read the same file under a short path given
// in fname, byte for byte; fname is then not looked at.
TEST(Paths, ALongUtf8PathReadsAsAShortOne) {
    const deeptree t(4000);
    ASSERT_EQ(t.file.size(), 4000u);
    const std::string afiro = mpstest::datafile("afiro.mps");
    t.put(afiro);
    const tempfile shortone(afiro);

    call a(27, 32, 90), b(27, 32, 90);
    more ma(a), mb(b);
    a.runmore(shortone.path(), &ma);
    mb.x.path = t.file.c_str();
    b.runmore("no-such-file.mps", &mb); // fname names another file: not read
    ASSERT_EQ(a.status, 0) << a.msg();
    expectsame(a, b, "the long path");
    EXPECT_EQ(mb.col(1), "X01");
    EXPECT_EQ(mb.x.namelen, ma.x.namelen);
    EXPECT_TRUE(mb.guardsintact());

    // The sizing task.
    call s(0, 0, 0), z(0, 0, 0);
    more ms(s, -1), mz(z, -1);
    ms.x.task = mz.x.task = MPSINP_SIZE;
    s.runmore(shortone.path(), &ms);
    mz.x.path = t.file.c_str();
    z.runmore("", &mz);
    ASSERT_EQ(z.status, 0) << z.msg();
    EXPECT_EQ(std::vector<int64_t>({mz.x.maxrows, mz.x.maxcols, mz.x.maxnz, mz.x.freeform, mz.x.namebytes}),
              std::vector<int64_t>({ms.x.maxrows, ms.x.maxcols, ms.x.maxnz, ms.x.freeform, ms.x.namebytes}));
    EXPECT_EQ(mz.x.maxrows, 27);

    // With a null fname.
    call n(27, 32, 90);
    more mn(n);
    mn.x.path = t.file.c_str();
    n.message.assign(99, '#');
    mpsinp_text mt = {n.message.data(), 99};
    mps::runmore(n.args(nullptr, &mt), &mn.x, nullptr);
    expectsame(a, n, "a null fname");
}

// The path is taken byte for byte: blanks at its ends are part of the name
// (fname's are not), and an empty path names no file.
TEST(Paths, ThePathIsTakenAsItIs) {
    const tempfile t(mpstest::small(), "  blanks at both ends.mps  ");
    call c(5, 5, 20);
    more m(c);
    m.x.path = t.path().c_str();
    c.runmore("", &m);
    EXPECT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(c.nrows, 2);

    const std::string trimmed = t.path().substr(0, t.path().size() - 2);
    call d(5, 5, 20);
    more md(d);
    md.x.path = trimmed.c_str();
    d.runmore("", &md);
    EXPECT_EQ(d.status, -1);
    EXPECT_EQ(d.message.substr(0, 15), "File not found:");

    call e(5, 5, 20);
    more me(e);
    me.x.path = "";
    e.runmore(t.path(), &me); // fname would name the file
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(e.message, "File not found:" + std::string(81, ' ') + "###");
}

// What the message shows of a path that names no file: up to 80 bytes,
// the path as fname would show it; beyond, "..." and the last bytes that
// fit, from the start of a UTF-8 character; positions 97 to 99 as the
// caller had them, as for mpsinp.
TEST(Paths, WhatFileNotFoundShowsOfAPath) {
    struct shown {
        std::string path, want;
    } cases[] = {
        {"/no/such/dir/a.mps", "/no/such/dir/a.mps"},
        {"/no/" + std::string(76, 'y'), "/no/" + std::string(76, 'y')}, // 80 bytes: whole
        {"/no/" + std::string(100, 'z') + "/end.mps", "..." + std::string(69, 'z') + "/end.mps"},
        // 77 bytes back from the end falls inside "é" (2 bytes): from the
        // character after it.
        {"/no/é" + std::string(76, 'w'), "..." + std::string(76, 'w')},
        {"/no/" + std::string(50, 'v') + "é" + std::string(75, 'w'), "...é" + std::string(75, 'w')},
    };
    for (const shown &s : cases) {
        call c(5, 5, 20);
        more m(c);
        m.x.path = s.path.c_str();
        c.runmore("", &m);
        EXPECT_EQ(c.status, -1) << s.path;
        EXPECT_EQ(c.message, "File not found:" + mpstest::pad(s.want, 80) + " ###") << s.path;
        EXPECT_EQ(m.x.line, 0) << s.path;
        if (s.path.size() <= 80) {
            // As mpsinp shows the same name in fname.
            call f(5, 5, 20);
            f.run(s.path);
            EXPECT_EQ(f.message, c.message) << s.path;
        }
    }

    // A 4,000-byte path: the file's name at the end of the message.
    const deeptree t(4000, "absent-é.mps");
    call c(5, 5, 20);
    more m(c);
    m.x.path = t.file.c_str();
    c.runmore("", &m);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message.substr(0, 18), "File not found:...");
    EXPECT_EQ(c.message.substr(95 - 14, 14), "/absent-é.mps");
}

// A caller built against a header without the path gives a smaller size:
// whatever stands where the path would be is not read, and fname is.
TEST(Paths, AnOlderExtraReadsFname) {
    const tempfile t(mpstest::small());
    call c(5, 5, 20);
    more m(c);
    m.x.size = static_cast<int32_t>(offsetof(mpsinp_extra, path));
    std::memset(&m.x.path, 0x5a, sizeof m.x.path); // no address to follow
    c.runmore(t.path(), &m);
    EXPECT_EQ(c.status, 0) << c.msg();
    EXPECT_EQ(m.col(2), "X2");
}

// mpsinp keeps its 99-character fname: the extra's path is the second
// routine's alone.
TEST(Paths, TheRoutineKeepsFname) {
    const deeptree t(200);
    t.put(mpstest::small());
    call c(5, 5, 20);
    c.run(t.file); // cut to its first 99 characters: no such file
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.message, "File not found:" + t.file.substr(0, 80) + " ###");
}
