// test_records.cpp - data records of the fixed layout: comment search,
// field cutting, headers, the end of the file, and the counting reader's
// records. The bytes are read from memory, as a file holding them is read
// (test_source.cpp compares the two).
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;

namespace {

constexpr std::size_t bufsize = mps::source::bufsize;

// ------------------------------------------------------------- data records

// The six fields of a record; values compared exactly.
struct fields {
    std::string code, name1, name2;
    double value1;
    std::string name3;
    double value2;
    bool operator==(const fields &) const = default;
};

fields fieldsof(const mps::record &r) {
    return {std::string(r.code, 3),  std::string(r.name1, 8),
            std::string(r.name2, 8), r.value1,
            std::string(r.name3, 8), r.value2};
}

std::ostream &operator<<(std::ostream &os, const fields &f) {
    return os << "[" << visible(f.code) << "|" << visible(f.name1) << "|" << visible(f.name2) << "|"
              << f.value1 << "|" << visible(f.name3) << "|" << f.value2 << "]";
}

fields blankrec() { return {"   ", "        ", "        ", 0.0, "        ", 0.0}; }

// Cuts one line (padded or cut to 64 characters); false when it is a
// comment or blank line.
bool cut(const std::string &ln, fields &out) {
    std::string img = pad(ln, 64);
    mps::record r;
    std::memset(&r, 'U', sizeof r); // untouched marker
    mps::record before = r;
    bool taken = mps::cutrecord(img.data(), r);
    if (!taken) {
        EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "a skipped line must leave the record alone";
    }
    out = fieldsof(r);
    return taken;
}

// ln with c written in column col (1-based), padded as needed.
std::string put(std::string ln, std::size_t col, char c = '*') {
    if (ln.size() < col)
        ln.resize(col, ' ');
    ln[col - 1] = c;
    return ln;
}

// A "*" in each of the 64 columns of a full record: which fields are taken.
TEST(DataRecord, CommentSearchAndFieldCutting) {
    const std::string base = pad(rec(" UP", "NAMEONE1", "NAMETWO2", "1.5", "NAME3333", "-2.5"), 64);
    const fields full = {" UP", "NAMEONE1", "NAMETWO2", 1.5, "NAME3333", -2.5};
    // First "*" in these columns: the number of fields taken from the line.
    struct range {
        int lo, hi, taken;
    };
    const range searched[] = {{4, 5, 1}, {13, 15, 2}, {23, 36, 3}, {37, 40, 4}, {48, 61, 5}, {62, 64, 6}};
    // Columns never searched: the "*" is part of a name.
    const range inname[] = {{6, 12, 2}, {16, 22, 3}, {41, 47, 5}};
    for (int col = 1; col <= 64; ++col) {
        SCOPED_TRACE("* in column " + std::to_string(col));
        std::string ln = put(base, static_cast<std::size_t>(col));
        fields got;
        bool taken = cut(ln, got);
        if (col <= 3) {
            EXPECT_FALSE(taken) << "a comment line";
            continue;
        }
        ASSERT_TRUE(taken);
        fields want = full;
        bool named = false;
        for (const auto &r : inname) {
            if (col >= r.lo && col <= r.hi) {
                std::string &nm = r.taken == 2 ? want.name1 : r.taken == 3 ? want.name2 : want.name3;
                nm[static_cast<std::size_t>(col - (r.lo - 1))] = '*';
                named = true;
            }
        }
        if (!named) {
            int n = 0;
            for (const auto &r : searched)
                if (col >= r.lo && col <= r.hi)
                    n = r.taken;
            ASSERT_NE(n, 0);
            fields blank = blankrec();
            if (n < 2)
                want.name1 = blank.name1;
            if (n < 3)
                want.name2 = blank.name2;
            if (n < 4)
                want.value1 = 0.0;
            if (n < 5)
                want.name3 = blank.name3;
            if (n < 6)
                want.value2 = 0.0;
        }
        EXPECT_EQ(got, want);
    }
}

struct cutcase {
    const char *what;
    std::string ln;
    bool taken;
    fields want;
};

TEST(DataRecord, CommentBlankAndEdgeLines) {
    const fields b = blankrec();
    auto f = [](std::string code, std::string n1 = "", std::string n2 = "", double v1 = 0.0,
                std::string n3 = "",
                double v2 = 0.0) { return fields{pad(code, 3), pad(n1, 8), pad(n2, 8), v1, pad(n3, 8), v2}; };
    // A line with every column outside the fields filled.
    std::string gaps = "ABC#DEFGHIJK##LMNOPQRS##123456789012###TUVWXYZ0##-1.25E+00002###";
    const std::vector<cutcase> cases = {
        {"* in column 1", "*" + rec("", "X1", "COST", "1"), false, b},
        {"* in column 2", " *N  X", false, b},
        {"* in column 3", " N* X", false, b},
        {"* in column 4, blank before", "   *N  X", false, b},
        {"* in column 4 after a code", " N *X1", true, f(" N ")},
        {"* in column 5, blank before", "    *ABC", false, b},
        {"* in column 5 after a code", " N  *ABC", true, f(" N ")},
        {"* inside name1", " N  AB*C", true, f(" N ", "AB*C")},
        {"* in column 13 after name1 alone", "    ABC     *", true, f("", "ABC")},
        {"* in column 30 drops value1 whole", put(rec("", "X1", "COST", "12.5", "LIM1", "3"), 30), true,
         f("", "X1", "COST")},
        {"* in column 40 keeps value1", put(rec("", "X1", "COST", "12.5", "LIM1", "3"), 40), true,
         f("", "X1", "COST", 12.5)},
        {"* in column 55 drops value2 whole", put(rec("", "X1", "COST", "12.5", "LIM1", "3"), 55), true,
         f("", "X1", "COST", 12.5, "LIM1")},
        {"empty line", "", false, b},
        {"64 blanks", std::string(64, ' '), false, b},
        {"ten-character name from column 5", "    ABCDEFGHIJ", true, f("", "ABCDEFGH")},
        {"line of 10 characters", " N  ABCDEF", true, f(" N ", "ABCDEF")},
        {"all gap columns filled", gaps, true,
         f("ABC", "DEFGHIJK", "LMNOPQRS", 123456789012.0, "TUVWXYZ0", -125.0)},
        {"leading blanks of names kept", rec("", " X", "  Y", "", "   Z"), true,
         f("", " X", "  Y", 0.0, "   Z")},
        {"no case folding", rec(" n", "cost", "Row"), true, f(" n ", "cost", "Row")},
        {"tab in column 1 is not blank", "\t", true, f("\t")},
        {"tab in a name", " N  A\tB", true, f(" N ", "A\tB")},
        {"tab in a number reads 0.0", rec("", "X", "Y", "1\t5", "Z", "2"), true,
         f("", "X", "Y", 0.0, "Z", 2.0)},
        {"12 preceded by blanks", rec("", "X1", "COST", "12"), true, f("", "X1", "COST", 12.0)},
        {"1.5E with E in column 36", rec("", "X1", "COST", "1.5E"), true, f("", "X1", "COST", 0.0)},
        {"1.5E in columns 31-34", rec("", "X1", "COST", "1.5E  "), true, f("", "X1", "COST", 1.5)},
        {"1.5E with E in column 61", rec("", "X1", "COST", "1", "R", "1.5E"), true,
         f("", "X1", "COST", 1.0, "R")},
        {"1,5 reads 0.0", rec("", "X1", "COST", "1,5", "R", "-.5"), true,
         f("", "X1", "COST", 0.0, "R", -0.5)},
        {"1.0E400 and 1.0E-400", rec("", "X1", "COST", "1.0E400", "R", "1.0E-400"), true,
         f("", "X1", "COST", 0.0, "R")},
        {"a name shifted into value1", rec("", "X1", "COST", "LIM1"), true, f("", "X1", "COST")},
    };
    ASSERT_EQ(gaps.size(), 64u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fields got;
        bool taken = cut(c.ln, got);
        EXPECT_EQ(taken, c.taken);
        if (taken && c.taken) {
            EXPECT_EQ(got, c.want);
        }
    }
}

std::string nl(std::initializer_list<std::string> ls, const char *eol = "\n") {
    std::string s;
    for (const auto &l : ls)
        s += l + eol;
    return s;
}

// Every record readrec gives after the NAME line, until it fails.
std::vector<fields> readall(const std::string &contents) {
    records rs(inmemory, contents);
    rs.name();
    EXPECT_EQ(rs.status, 0);
    std::vector<fields> out;
    while (rs.next())
        out.push_back(fieldsof(rs.r()));
    EXPECT_EQ(rs.status, -1);
    return out;
}

TEST(DataRecord, HeaderLines) {
    struct hcase {
        std::string ln, code, name1;
    };
    const hcase cases[] = {
        {"ROWS", "ROW", ""},       {"COLUMNS", "COL", "MNS"},   {"RHS", "RHS", ""},
        {"RANGES", "RAN", "ES"},   {"BOUNDS", "BOU", "DS"},     {"ENDATA", "END", "TA"},
        {"QUADOBJ", "QUA", "OBJ"}, {"QSECTION", "QSE", "TION"}, {"ROWS         * x", "ROW", ""},
    };
    std::string contents = "NAME\n";
    for (const auto &h : cases)
        contents += h.ln + "\n";
    std::vector<fields> got = readall(contents);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t k = 0; k < got.size(); ++k) {
        fields want = blankrec();
        want.code = cases[k].code;
        want.name1 = pad(cases[k].name1, 8);
        EXPECT_EQ(got[k], want) << cases[k].ln;
    }
}

// The same records from a file with LF, with CRLF, with comment and blank
// lines between them, and without a final line feed.
TEST(DataRecord, LineEndsAndSkippedLinesDoNotChangeRecords) {
    const std::vector<std::string> recs = {"ROWS",
                                           rec(" N", "COST"),
                                           rec(" L", "LIM1"),
                                           "COLUMNS",
                                           rec("", "X1", "COST", "1.0", "LIM1", "-2.5E1"),
                                           "RHS",
                                           rec("", "RHS", "LIM1", "4"),
                                           "ENDATA"};
    std::string lf = "NAME\n", crlf = "NAME\r\n", noisy = "NAME\n", nofinal = "NAME\n";
    for (std::size_t k = 0; k < recs.size(); ++k) {
        lf += recs[k] + "\n";
        crlf += recs[k] + "\r\n";
        noisy += "* comment\n\n   \n" + std::string(64, ' ') + "tail\n" + recs[k] + "\n  * c\n";
        nofinal += recs[k] + (k + 1 < recs.size() ? "\n" : "");
    }
    std::vector<fields> want = readall(lf);
    ASSERT_EQ(want.size(), recs.size());
    EXPECT_EQ(want[4], (fields{"   ", "X1      ", "COST    ", 1.0, "LIM1    ", -25.0}));
    EXPECT_EQ(readall(crlf), want) << "CRLF";
    EXPECT_EQ(readall(noisy), want) << "comment and blank lines";
    EXPECT_EQ(readall(nofinal), want) << "no final line feed";
    // A carriage return not before the line feed stays in the name.
    std::vector<fields> cr = readall("NAME\n N  CO\rST\n N  COST\r\n");
    ASSERT_EQ(cr.size(), 2u);
    EXPECT_EQ(cr[0].name1, "CO\rST   ");
    EXPECT_EQ(cr[1].name1, "COST    ");
}

TEST(DataRecord, EndOfFileKeepsThePreviousRecord) {
    struct eofcase {
        const char *what;
        std::string contents;
        int records;
    };
    const eofcase cases[] = {
        {"end right after NAME", "NAME\n", 0},
        {"end right after NAME without LF", "NAME", 0},
        {"end after a record", "NAME\nROWS\n N  COST      X         1.5          Y            2\n", 2},
        {"comment and blank lines at the end", "NAME\nROWS\n* tail\n\n    \n", 1},
        {"Ctrl-Z before the rest",
         "NAME\nROWS\n\x1a"
         "ENDATA\n",
         1},
        {"Ctrl-Z inside the last record", "NAME\nROWS\nCOL\x1aUMNS\nENDATA\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        records rs(inmemory, c.contents);
        rs.name();
        ASSERT_EQ(rs.status, 0);
        std::memset(rs.message, '#', sizeof rs.message);
        rs.status = 3;
        for (int k = 0; k < c.records; ++k) {
            ASSERT_TRUE(rs.next()) << "record " << k + 1;
            EXPECT_EQ(rs.status, 3) << "a successful read leaves status alone";
            EXPECT_EQ(rs.msg(), std::string(99, '#')) << "a successful read leaves the message alone";
        }
        mps::record before = rs.r();
        EXPECT_FALSE(rs.next());
        EXPECT_EQ(rs.status, -1);
        EXPECT_EQ(rs.msg(), "Wrong MPS file" + std::string(85, '#'));
        EXPECT_EQ(std::memcmp(&rs.r(), &before, sizeof before), 0) << "the previous record must stay";
        // and it stays failed
        rs.status = 0;
        EXPECT_FALSE(rs.next());
        EXPECT_EQ(rs.status, -1);
    }
}

// A record line with every field filled, padded to width, for the tests
// below.
std::string fullrecord(std::size_t width) {
    return pad(rec(" UP", "NAMEONE1", "NAMETWO2", "123456.78901", "NAME3333", "-2.345678901"), width);
}

// The line ln, ended by eol and followed by a line of other characters,
// read through the reader after NAME: its record is what the cut of the
// blank-padded line gives (none for a comment or blank line), and the
// next line's record follows with nothing of ln in it.
void expectreadalone(const std::string &ln, const char *eol) {
    const std::string next(80, '9');
    std::vector<fields> want;
    if (fields f; cut(ln, f))
        want.push_back(f);
    fields after;
    ASSERT_TRUE(cut(next, after));
    want.push_back(after);
    EXPECT_EQ(readall("NAME\n" + ln + eol + next + eol), want);
}

// expect(line, eol) for a full record line of 70 characters cut short at
// every length from 0, ended by LF and by CRLF.
template <class Expect> void ateverylength(Expect expect) {
    const std::string full = fullrecord(70);
    for (const char *eol : {"\n", "\r\n"}) {
        for (std::size_t n = 0; n <= full.size(); ++n) {
            SCOPED_TRACE(std::to_string(n) + " characters" + (eol[0] == '\r' ? ", CRLF" : ""));
            expect(full.substr(0, n), eol);
        }
    }
}

// A record line cut short at every length: the reader takes the fields of
// a line from the line itself where the line holds them whole, from its
// image otherwise, and either way they are what the cut gives.
TEST(DataRecord, ShortLinesAtEveryLength) { ateverylength(expectreadalone); }

// The reader passes most lines by a shortcut (no "*" anywhere, not blank
// in the first 16 columns): a "*" in any column, or blanks in the first
// 16, leave it to the full comment search, with the records of the cut.
TEST(DataRecord, CommentColumnsThroughTheReader) {
    const std::string full = fullrecord(64);
    std::vector<std::string> lines;
    for (std::size_t col = 1; col <= 64; ++col)
        lines.push_back(put(full, col));
    for (std::size_t blanks = 1; blanks <= 20; ++blanks)
        lines.push_back(std::string(blanks, ' ') + full.substr(blanks));
    for (const std::string &ln : lines) {
        SCOPED_TRACE(ln);
        expectreadalone(ln, "\n");
    }
}

// ------------------------------------------------------- counted records

// The sizing pass reads records through a reader of its own, which takes
// most lines in one look at the 64 bytes where they start, the end of the
// line included. What it gives must be the full reader's records with each
// value reduced to 1 or 0.

// The records of the lines of text, after NAME, through the counting
// reader. Two comment lines come first, past the line starts that reading
// NAME keeps, and a long blank one last, so that the reader sees 64 bytes
// from the start of each line of text and takes it in one look.
std::vector<fields> countall(const std::string &text) {
    records rs(inmemory, "NAME\n*\n*\n" + text + std::string(100, ' ') + "\n");
    rs.name();
    EXPECT_EQ(rs.status, 0);
    std::vector<fields> out;
    mps::record r;
    while (mps::nextrecord(rs.c->src, r))
        out.push_back(fieldsof(r));
    return out;
}

// The count of a record as the full reader gives it: values as 1 where
// they are not zero.
fields countof(fields f) {
    f.value1 = f.value1 != 0.0;
    f.value2 = f.value2 != 0.0;
    return f;
}

// ln counted, followed by a line of 9s (text between every field), and
// then followed by a comment line first: what the full cut of each gives.
// (A "*" of the next line among the 64 bytes from the start of ln is no
// comment of ln.)
void expectcounted(const std::string &ln, const char *eol) {
    const std::string nines(80, '9');
    std::vector<fields> want;
    if (fields f; cut(ln, f))
        want.push_back(countof(f));
    fields f;
    ASSERT_TRUE(cut(nines, f));
    want.push_back(countof(f));
    EXPECT_EQ(countall(ln + eol + nines + eol), want);
    EXPECT_EQ(countall(ln + eol + "* a comment line" + eol + nines + eol), want);
}

TEST(CountedRecord, ShortLinesCommentsAndBlanks) {
    ateverylength(expectcounted);
    // 61 characters: the line feed stands in the 64 bytes where the line
    // starts (a "*" in column 64 puts it past them)
    const std::string full61 = fullrecord(61);
    for (std::size_t col = 1; col <= 64; ++col) {
        SCOPED_TRACE("a * in column " + std::to_string(col));
        expectcounted(put(full61, col), "\n");
    }
    for (std::size_t blanks = 1; blanks <= 61; ++blanks) {
        SCOPED_TRACE(std::to_string(blanks) + " leading blanks");
        expectcounted(std::string(blanks, ' ') + full61.substr(blanks), "\n");
    }
}

// A record line placed across the read buffer's boundary is cut the same as
// anywhere else, also when its CRLF falls across it.
TEST(DataRecord, RecordAcrossTheBufferBoundary) {
    const std::string ln = rec("", "X1", "COST", "1.5", "LIM1", "2");
    const std::size_t n = ln.size();
    // The line's text starts this many bytes before the boundary: 1 puts
    // only its first byte in the first fill, n its CR first in the next,
    // n + 1 its CR last in the first and its LF first in the next, n + 2
    // its LF last in the first.
    for (std::size_t o : {std::size_t(1), std::size_t(2), std::size_t(30), n - 1, n, n + 1, n + 2}) {
        SCOPED_TRACE("line starts " + std::to_string(o) + " bytes before the boundary");
        std::size_t start = bufsize - o;
        // "NAME", then one long blank line that the reader skips
        std::string body = "NAME\n" + std::string(start - 6, ' ') + "\n" + ln + "\r\nENDATA\n";
        ASSERT_EQ(body.substr(start, n), ln);
        std::vector<fields> got = readall(body);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], (fields{"   ", "X1      ", "COST    ", 1.5, "LIM1    ", 2.0}));
        EXPECT_EQ(got[1].code, "END");
    }
}

// Lines are cut to 64 characters before the comment search and the fields:
// nothing from column 65 on counts, however long the line.
TEST(DataRecord, LongLinesAreCutAtColumn64) {
    const std::string full = pad(rec(" UP", "BND", "X1", "4.0", "Y", "7"), 64);
    std::vector<fields> got = readall(nl({
        "NAME",
        std::string(64, ' ') + "TEXT FROM COLUMN 65",
        std::string(64, ' ') + std::string(100000, 'x'),
        full + "*****",
        full + "1234567890" + std::string(200000, '*'),
        "ENDATA",
    }));
    ASSERT_EQ(got.size(), 3u);
    const fields want = {" UP", "BND     ", "X1      ", 4.0, "Y       ", 7.0};
    EXPECT_EQ(got[0], want);
    EXPECT_EQ(got[1], want);
    EXPECT_EQ(got[2].code, "END");
}

} // namespace
