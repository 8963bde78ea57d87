// Inputs that fuzzing and hostile files found faults with, in every layout
// and in the sizing task: NAME lines of any length (the problem name and
// FREE), lines longer than the read buffer while the automatic layout is
// undecided, the line of a name that the name storage can't hold, and
// empty input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/messages.h"
#include "support.h"

using mpstest::call;
using mpstest::join;
using mpstest::more;
using mpstest::rec;
using mpstest::tempfile;

namespace {

constexpr int32_t layouts[] = {MPSINP_FIXED, MPSINP_FREE, MPSINP_AUTO};

const char *layoutname(int32_t format) {
    return format == MPSINP_FIXED ? "fixed" : format == MPSINP_FREE ? "free" : "auto";
}

// One reading by the second routine in a layout, with the names wanted
// (namecap bytes of storage; none when negative).
struct reading {
    std::unique_ptr<call> c;
    std::unique_ptr<more> m;
    reading(const std::string &path, int32_t format, int64_t namecap = 1 << 20, int32_t cap = 10) {
        c = std::make_unique<call>(cap, cap, 5 * cap);
        m = std::make_unique<more>(*c, namecap);
        m->x.format = format;
        c->runmore(path, m.get());
    }
};

// The sizing task in a layout.
struct sized {
    int32_t status = 0, maxrows = 0, maxcols = 0, maxnz = 0, freeform = 0, formatread = 0;
    int64_t namebytes = 0, line = 0;
    std::string message, reason;
};

sized sizedwith(const std::string &path, int32_t format) {
    const mpstest::sizetask t(path, format);
    const mpsinp_extra &x = t.z.x;
    return {t.s.status,   x.maxrows,   x.maxcols, x.maxnz,     x.freeform,
            x.formatread, x.namebytes, x.line,    t.s.message, x.reason};
}

// The sizing task agrees with the reading: the same status and message,
// and where both succeed, capacities with which it reads and room for its
// names.
void expectsizingagrees(const reading &r, const sized &z, const std::string &what) {
    EXPECT_EQ(z.status, r.c->status) << what << ": " << z.message;
    EXPECT_EQ(z.message, r.c->message) << what;
    if (z.status != 0 || r.c->status != 0)
        return;
    EXPECT_EQ(z.maxrows, r.c->nrows) << what;
    EXPECT_EQ(z.maxcols, r.c->ncols) << what;
    EXPECT_GT(z.maxnz, r.c->nnz) << what;
    EXPECT_GE(z.namebytes, r.m->x.namelen) << what;
    EXPECT_EQ(z.formatread, r.m->x.formatread) << what;
}

// Rows, columns, bounds and an RHS in fixed columns, after a NAME line.
std::string fixedbody() {
    return join({"ROWS", " N  COST", " L  LIM1", " G  LIM2", "COLUMNS",
                 rec("", "X1", "COST", "1", "LIM1", "1"), rec("", "X1", "LIM2", "1"),
                 rec("", "X2", "COST", "2", "LIM1", "1"), "RHS", rec("", "RHS", "LIM1", "4", "LIM2", "1"),
                 "BOUNDS", rec(" UP", "BND", "X1", "4"), "ENDATA"});
}

// The same model in free format, fields one blank apart: the automatic
// layout takes it as free from its first row.
std::string freebody() {
    return join({"ROWS", " N COST", " L LIM1", " G LIM2", "COLUMNS", " X1 COST 1 LIM1 1", " X1 LIM2 1",
                 " X2 COST 2 LIM1 1", "RHS", " RHS LIM1 4 LIM2 1", "BOUNDS", " UP BND X1 4", "ENDATA"});
}

std::string letters(std::size_t n) {
    std::string s(n, 'a');
    for (std::size_t k = 0; k < n; ++k)
        s[k] = static_cast<char>('a' + k % 26);
    return s;
}

} // namespace

TEST(Hostile, ProblemNamesOfAnyLength) {
    // The NAME line is read to its end through the read buffer whatever
    // its length. Free format takes its first word as the name, up to 255
    // characters; fixed columns take what the line's first 80 bytes hold
    // and note a name that runs on past them. FREE is its last word.
    struct tcase {
        const char *what;
        std::string namepart; // after "NAME "
        bool freebody;        // the records in free format (else fixed columns)
        // Per layout (fixed, free, auto): the status (1: whatever fixed
        // columns make of free records), the problem name read, whether
        // NAMECUT is noted, the layout read.
        int32_t status[3];
        std::string name[3];
        bool cut[3];
        int32_t formatread[3];
        int32_t freeflag; // the sizing flag
    };
    const std::string l80 = letters(80), l100 = letters(100), l255 = letters(255), l256 = letters(256),
                      l100k = letters(100000), l75 = l80.substr(0, 75);
    const int32_t X = MPSINP_FIXED, F = MPSINP_FREE;
    const tcase cases[] = {
        {"80 letters, then FREE",
         l80 + " FREE",
         true,
         {1, 0, 0},
         {l75, l80, l80},
         {true, false, false},
         {X, F, F},
         1},
        {"80 letters, then FREE and blanks",
         l80 + " FREE  \t",
         true,
         {1, 0, 0},
         {l75, l80, l80},
         {true, false, false},
         {X, F, F},
         1},
        {"FREE alone: a free-format file without a name (fixed columns take the word)",
         "FREE",
         true,
         {1, 0, 0},
         {"FREE", "", ""},
         {false, false, false},
         {X, F, F},
         1},
        {"100 letters, fixed records",
         l100,
         false,
         {0, 0, 0},
         {l75, l100, l75},
         {true, false, true},
         {X, F, X},
         0},
        {"100 letters, free records",
         l100,
         true,
         {1, 0, 0},
         {l75, l100, l100},
         {true, false, false},
         {X, F, F},
         1},
        {"255 letters, free records",
         l255,
         true,
         {1, 0, 0},
         {l75, l255, l255},
         {true, false, false},
         {X, F, F},
         1},
        {"256 letters, free records",
         l256,
         true,
         {1, -1, -1},
         {l75, "", ""},
         {true, false, false},
         {X, F, F},
         1},
        {"256 letters, fixed records",
         l256,
         false,
         {0, -1, 0},
         {l75, "", l75},
         {true, false, true},
         {X, F, X},
         0},
        {"100,000 letters, then FREE",
         l100k + " FREE",
         true,
         {1, -1, -1},
         {l75, "", ""},
         {true, false, false},
         {X, F, F},
         1},
        {"a name that ends at the kept bytes",
         l75,
         false,
         {0, 0, 0},
         {l75, l75, l75},
         {false, false, false},
         {X, F, X},
         0},
        {"a fixed name field, then words",
         "         PROB  other words " + l100,
         false,
         {0, 0, 0},
         {"PROB  other", "PROB", "PROB  other"},
         {false, false, false},
         {X, F, X},
         0},
    };
    for (const tcase &t : cases) {
        const std::string nameline = "NAME " + t.namepart;
        const tempfile f(nameline + "\n" + (t.freebody ? freebody() : fixedbody()));
        for (int k = 0; k < 3; ++k) {
            const std::string what = std::string(t.what) + ", " + layoutname(layouts[k]);
            SCOPED_TRACE(what);
            const reading r(f.path(), layouts[k]);
            if (t.status[k] != 1) {
                ASSERT_EQ(r.c->status, t.status[k]) << r.c->msg();
            }
            if (r.c->status == 0) {
                EXPECT_EQ(r.m->set(0), t.name[k]);
                EXPECT_EQ((r.m->x.notes & MPSINP_NOTE_NAMECUT) != 0, t.cut[k]);
                EXPECT_EQ(r.m->x.formatread, t.formatread[k]);
                if (t.status[k] == 0) {
                    EXPECT_EQ(r.c->nnz, 3);
                    EXPECT_EQ(r.c->rhs[0], 4.0);
                }
            } else if (layouts[k] != MPSINP_FIXED) {
                EXPECT_EQ(r.c->msg(), "Name longer than 255 characters");
                EXPECT_EQ(r.m->x.line, 1) << "the NAME record's line";
            }
            const sized z = sizedwith(f.path(), layouts[k]);
            expectsizingagrees(r, z, what);
            if (z.status == 0) { // free format is free format
                EXPECT_EQ(z.freeform, layouts[k] == MPSINP_FREE ? 1 : t.freeflag);
            }
        }
        // The sizing routine's flag sees FREE after the name too.
        const mpstest::sizing s = mpstest::sizeof_(f.path());
        ASSERT_EQ(s.status, 0) << t.what << ": " << s.message;
        EXPECT_EQ(s.freeform, t.freeflag) << t.what;
    }
}

TEST(Hostile, ProblemNameAfterCommentsAcrossTheBuffer) {
    // The NAME line after comments that fill the first read and most of a
    // buffer, so that it runs across the end of the buffer: read as if it
    // stood at the front, with a carriage return before its line feed.
    const std::string name = letters(200);
    for (std::size_t fill : {std::size_t{16384 - 100}, std::size_t{16384 + 65536 - 150}}) {
        std::string comments;
        while (comments.size() + 60 < fill)
            comments += "* " + std::string(57, 'c') + "\n";
        comments += "*" + std::string(fill - comments.size() - 2, 'c') + "\n";
        for (bool gz : {false, true}) {
            if (gz && !mpstest::zlibbuilt())
                continue;
            const std::string text = comments + "NAME " + name + " FREE\r\n" + freebody();
            const tempfile f(gz ? mpstest::gzipped(text) : text);
            for (int32_t format : {MPSINP_FREE, MPSINP_AUTO}) {
                SCOPED_TRACE(std::to_string(fill) + (gz ? ", gzip, " : ", ") + layoutname(format));
                const reading r(f.path(), format);
                ASSERT_EQ(r.c->status, 0) << r.c->msg();
                EXPECT_EQ(r.m->set(0), name);
                EXPECT_EQ(r.m->x.formatread, MPSINP_FREE);
                const sized z = sizedwith(f.path(), format);
                expectsizingagrees(r, z, "after comments");
                EXPECT_EQ(z.freeform, 1);
            }
            const reading fixed(f.path(), MPSINP_FIXED);
            expectsizingagrees(fixed, sizedwith(f.path(), MPSINP_FIXED), "fixed, after comments");
            if (fixed.c->status == 0) {
                EXPECT_EQ(fixed.m->set(0), name.substr(0, 75));
            }
            EXPECT_EQ(mpstest::sizeof_(f.path()).freeform, 1);
        }
    }
}

TEST(Hostile, LinesLongerThanTheBufferUnderTheAutomaticLayout) {
    // A line longer than the 64 KiB buffer among the records that decide
    // the layout: what fixed columns read of it decides, so a record that
    // fits them is read as the fixed reading reads it, whatever stands
    // past its fields, and only one that needs free format is refused as
    // too long for it. The automatic reading and its sizing task agree
    // with the fixed ones.
    const std::string pastfields = std::string(80 - 8, ' '), lots(70000, 'x'), blanks(70000, ' ');
    struct tcase {
        const char *what;
        std::string text;
        int32_t status;     // of the automatic reading
        int32_t formatread; // ditto
        int64_t line;       // of its failure
    };
    const std::string head = "NAME          LONG\nROWS\n";
    const std::string rows = join({" L  LIM1", " G  LIM2"}), columns = "COLUMNS\n",
                      entries = join({rec("", "X1", "COST", "1", "LIM1", "1"), rec("", "X1", "LIM2", "1"),
                                      rec("", "X2", "COST", "2", "LIM1", "1")}),
                      rhs = join({"RHS", rec("", "RHS", "LIM1", "4", "LIM2", "1")}), end = "ENDATA\n";
    const std::string N = " N  COST\n", tail = rows + columns + entries + rhs + end;
    const tcase cases[] = {
        {"a row, then 70,000 characters past column 80", head + " N  COST" + pastfields + lots + "\n" + tail,
         0, MPSINP_FIXED, 0},
        {"a row, then 70,000 blanks and a character", head + " N  COST" + blanks + "x\n" + tail, 0,
         MPSINP_FIXED, 0},
        {"a comment of 70,000 characters", head + "*" + lots + "\n" + N + tail, 0, MPSINP_FIXED, 0},
        {"a header of 70,000 characters", head + N + rows + "COLUMNS" + lots + "\n" + entries + rhs + end, 0,
         MPSINP_FIXED, 0},
        {"a matrix record, then 70,000 characters past column 61",
         head + N + rows + columns + entries + rec("", "X3", "LIM2", "7") + std::string(61 - 36, ' ') + lots +
             "\n" + rhs + end,
         0, MPSINP_FIXED, 0},
        {"the last line, 70,000 characters without a line feed",
         head + N + rows + columns + entries + rhs + rec("", "RHS", "LIM2", "2") + std::string(30, ' ') +
             lots,
         -1, MPSINP_FIXED, 12},
        {"a free row of 70,000 characters", head + " N COST" + lots + "\n" + tail, -1, MPSINP_FREE, 3},
        {"a free row, then 70,000 blanks", head + " N COST" + blanks + "\n" + tail, 0, MPSINP_FREE, 0},
    };
    for (const tcase &t : cases)
        for (bool gz : {false, true}) {
            if (gz && !mpstest::zlibbuilt())
                continue;
            SCOPED_TRACE(std::string(t.what) + (gz ? ", gzip" : ""));
            const tempfile f(gz ? mpstest::gzipped(t.text) : t.text);
            const reading fixed(f.path(), MPSINP_FIXED), autol(f.path(), MPSINP_AUTO);
            EXPECT_EQ(autol.c->status, t.status) << autol.c->msg();
            EXPECT_EQ(autol.m->x.formatread, t.formatread);
            if (t.status != 0) {
                EXPECT_EQ(autol.m->x.line, t.line);
            }
            if (t.formatread == MPSINP_FIXED) {
                // Read as the fixed reading reads it.
                EXPECT_EQ(autol.c->status, fixed.c->status);
                EXPECT_EQ(autol.c->message, fixed.c->message);
                EXPECT_EQ(autol.m->x.line, fixed.m->x.line);
                EXPECT_EQ(autol.c->nnz, fixed.c->nnz);
                EXPECT_EQ(autol.c->rowind, fixed.c->rowind);
                EXPECT_EQ(autol.c->values, fixed.c->values);
                EXPECT_EQ(autol.c->rhs, fixed.c->rhs);
                EXPECT_EQ(autol.c->cost, fixed.c->cost);
                EXPECT_EQ(autol.m->x.notes, fixed.m->x.notes);
                if (autol.c->status == 0) {
                    EXPECT_EQ(autol.m->set(0), "LONG");
                }
            } else if (t.status == 0) {
                EXPECT_EQ(autol.c->nnz, 3);
                EXPECT_EQ(autol.c->rhs[0], 4.0);
            } else {
                EXPECT_EQ(autol.c->msg(), "Free-format line too long");
            }
            // Each sizing task agrees with its reading, and the automatic one,
            // the fixed one and the sizing routine's flag with each other where
            // the file is fixed.
            const sized zf = sizedwith(f.path(), MPSINP_FIXED), za = sizedwith(f.path(), MPSINP_AUTO);
            expectsizingagrees(fixed, zf, "fixed");
            expectsizingagrees(autol, za, "auto");
            const mpstest::sizing s = mpstest::sizeof_(f.path());
            EXPECT_EQ(s.status, zf.status) << s.message;
            if (s.status == 0) {
                EXPECT_EQ(s.freeform, t.formatread == MPSINP_FREE);
            }
            if (t.formatread == MPSINP_FIXED && za.status == 0) {
                EXPECT_EQ(za.freeform, 0);
                EXPECT_EQ(za.maxnz, zf.maxnz);
            }
        }
}

TEST(Hostile, CommentsLongerThanTheBuffer) {
    // A comment line is no record, however long: in every layout it is
    // passed over, in the middle of the file and as its last line.
    const std::string comment = "*" + std::string(70000, 'x'), blanks = "*" + std::string(70000, ' ') + "x";
    for (const std::string &c : {comment, blanks}) {
        const tempfile f("NAME t\n" + c + "\nROWS\n N COST\n L LIM1\n G LIM2\n" + c +
                         "\nCOLUMNS\n X1 COST 1 LIM1 1\n X1 LIM2 1\n" + c +
                         "\n X2 COST 2 LIM1 1\nRHS\n RHS LIM1 4 LIM2 1\nENDATA\n" + c);
        for (int32_t format : {MPSINP_FREE, MPSINP_AUTO}) {
            SCOPED_TRACE(layoutname(format) + std::string(c == comment ? "" : ", blanks inside"));
            const reading r(f.path(), format);
            ASSERT_EQ(r.c->status, 0) << r.c->msg() << " at line " << r.m->x.line;
            EXPECT_EQ(r.c->nnz, 3);
            EXPECT_EQ(r.c->rhs[1], 1.0);
            EXPECT_EQ(r.m->x.formatread, MPSINP_FREE);
            expectsizingagrees(r, sizedwith(f.path(), format), "comments");
        }
    }
}

TEST(Hostile, TheLineOfANameTheStorageCantHold) {
    // A table with a name longer than 8 characters needs the caller's name
    // storage. Without it, the failure names the record with the first
    // long name of the table; with too little, the record whose name was
    // the first that did not fit; not the header that ended the section.
    const std::string longrow = "a_row_name_of_24_letters", longcol = "a_column_of_21_letter";
    const std::string file =
        join({"NAME t", "ROWS", " N obj", " L r1", " L " + longrow, " G r3", "COLUMNS", " x1 r1 1",
              " " + longcol + " r3 1", " x3 r1 2", "RHS", " rhs r1 4", "ENDATA"});
    const std::string colsonly = join({"NAME t", "ROWS", " N obj", " L r1", " G r3", "COLUMNS", " x1 r1 1",
                                       " x2 r3 1", " " + longcol + " r1 2", "RHS", " rhs r1 4", "ENDATA"});
    struct tcase {
        const char *what;
        std::string text;
        int64_t namecap;
        int64_t line;
    };
    const tcase cases[] = {
        {"a long row name, no storage", file, -1, 5},
        {"a long row name, room for two row names", file, 4, 5},
        {"a long row name, room for one row name", file, 2, 5},
        {"room for the rows, not the first column", file, 2 + 24 + 2, 8},
        {"room for the rows and a column, not the long one", file, 2 + 24 + 2 + 2, 9},
        {"a long column name, no storage", colsonly, -1, 9},
        {"a long column name, room for the rows", colsonly, 4, 7},
    };
    for (const tcase &t : cases) {
        const tempfile f(t.text);
        for (int32_t format : {MPSINP_FREE, MPSINP_AUTO}) {
            SCOPED_TRACE(std::string(t.what) + ", " + layoutname(format));
            const reading r(f.path(), format, t.namecap);
            ASSERT_EQ(r.c->status, -1);
            EXPECT_EQ(r.c->msg(), "Names longer than 8 characters need the name storage");
            EXPECT_EQ(r.m->x.line, t.line);
            // The sizing task needs no storage, and gives the room with
            // which the file reads.
            const sized z = sizedwith(f.path(), format);
            ASSERT_EQ(z.status, 0) << z.message;
            const reading enough(f.path(), format, z.namebytes);
            EXPECT_EQ(enough.c->status, 0) << enough.c->msg();
            EXPECT_EQ(enough.m->x.notes & MPSINP_NOTE_NAMESROOM, 0);
        }
    }
}

namespace {

// The outcome of a reading and a sizing task of empty input in each
// layout, and of mpsinp and mpssize: "FATAL : NAME  RECORD NOT FOUND" at
// line 0 throughout.
void expectempty(const std::string &path, const std::string &what) {
    for (int32_t format : layouts) {
        SCOPED_TRACE(what + ", " + layoutname(format));
        const reading r(path, format);
        EXPECT_EQ(r.c->status, -1);
        EXPECT_EQ(r.c->msg(), "FATAL : NAME  RECORD NOT FOUND");
        EXPECT_EQ(r.m->x.line, 0);
        EXPECT_STREQ(r.m->x.reason, mps::msgs::emptyinput);
        const sized z = sizedwith(path, format);
        expectsizingagrees(r, z, what);
        EXPECT_EQ(z.line, 0);
        EXPECT_EQ(z.reason, mps::msgs::emptyinput);
    }
    call c(5, 5, 5);
    c.run(path, nullptr, ' ');
    EXPECT_EQ(c.status, -1) << what;
    EXPECT_EQ(c.message, mpstest::text99("FATAL : NAME  RECORD NOT FOUND")) << what;
    EXPECT_EQ(mpstest::sizeof_(path).message, c.message) << what;
}

} // namespace

TEST(Hostile, EmptyInput) {
    expectempty(tempfile("").path(), "an empty file");
    expectempty(tempfile("\x1a").path(), "a Ctrl-Z alone");
    if (mpstest::zlibbuilt())
        expectempty(tempfile(mpstest::gzipped("")).path(), "an empty gzip stream");
#if !defined(_WIN32)
    // A FIFO that no writer has opened reads as one whose writer closed
    // without a byte: empty, and at once.
    const tempfile dir("");
    const std::string fifo = dir.path() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    expectempty(fifo, "a FIFO without a writer");
    unlink(fifo.c_str());
#endif
    // Only input without a line is empty: a file of a blank line, or of a
    // comment, has one.
    for (const char *text : {"\n", "* a comment\n", "ROWS\n"}) {
        const tempfile f(text);
        const reading r(f.path(), MPSINP_AUTO);
        EXPECT_EQ(r.c->msg(), "FATAL : NAME  RECORD NOT FOUND") << text;
        EXPECT_STRNE(r.m->x.reason, mps::msgs::emptyinput) << text;
        EXPECT_NE(r.m->x.reason[0], '\0') << text;
    }
}
