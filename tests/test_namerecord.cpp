// test_namerecord.cpp - the NAME record: where it is found, what comes
// before it, and the records after it. The bytes are read from memory, as
// a file holding them is read (test_source.cpp compares the two).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support.h"

using namespace mpstest;

namespace {

// -------------------------------------------------------------- NAME record

struct namecase {
    const char *what;
    std::string contents;
    bool found;
};

TEST(NameRecord, FindsOnlyNameInColumnsOneToFour) {
    // An asterisk in columns 1 to 4 makes a line a comment, which is passed over. The first other
    // line has to begin with NAME, and what follows those four letters does not matter. Ctrl-Z
    // ends the input, so a NAME after it is not reached. In a new case, don't let a digit or a
    // letter from A to F follow \x1a directly: it would be read as part of the escape.
    const std::vector<namecase> cases = {
        {"NAME alone", "NAME\n", true},
        {"NAME with problem name", "NAME          AFIRO\n", true},
        {"NAMES passes", "NAMES\n", true},
        {"NAME followed by text", "NAMEXYZ*\n", true},
        {"NAME without LF", "NAME", true},
        {"NAME with CRLF", "NAME\r\n", true},
        {"comments before", "* first\n** second\nNAME\n", true},
        {"* in column 2, 3 or 4", " *\n  *x\n   *\nNAME\n", true},
        {"NAM* is a comment", "NAM*\nNAME\n", true},
        {"long comment line", "*" + std::string(100000, 'x') + "\nNAME\n", true},
        {"blank line before NAME", "\nNAME\n", false},
        {"blanks only before NAME", "    \nNAME\n", false},
        {"CRLF empty line before NAME", "\r\nNAME\n", false},
        {"* in column 5 is not a comment", "    *\nNAME\n", false},
        {"indented NAME", " NAME\n", false},
        {"tab before NAME", "\tNAME\n", false},
        {"CR before NAME is a character", "\rNAME\n", false},
        {"lower case", "name\n", false},
        {"mixed case", "Name\n", false},
        {"other record first", "ROWS\nNAME\n", false},
        {"NAM then end", "NAM\n", false},
        {"empty file", "", false},
        {"comments only", "* one\n* two\n", false},
        {"comments only, no LF", "* one", false},
        {"Ctrl-Z first", "\x1aNAME\n", false},
        {"Ctrl-Z after a comment line", "* c\n\x1aNAME\n", false},
        {"Ctrl-Z inside a comment ends the file", "*\x1a\nNAME\n", false},
        {"Ctrl-Z inside NAME", "NA\x1aME\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        records rs(inmemory, c.contents);
        std::memset(rs.message, '#', sizeof rs.message);
        // 7 is neither 0 nor -1, and the message is all '#', so a write to either on success would
        // show.
        rs.status = 7;
        rs.name();
        if (c.found) {
            EXPECT_EQ(rs.status, 7);
            EXPECT_EQ(rs.msg(), std::string(99, '#'));
        } else {
            EXPECT_EQ(rs.status, -1);
            // The text is 30 characters long and the other 69 of the 99 stay '#': the message is
            // written in place, with no blanks after it.
            EXPECT_EQ(rs.msg(), "FATAL : NAME  RECORD NOT FOUND" + std::string(69, '#'));
        }
    }
}

TEST(NameRecord, DataRecordsFollowTheNameLine) {
    records rs(inmemory, "* c\nNAME          X\n* c2\nROWS\n N  COST\n");
    rs.name();
    // name() leaves the status alone on success, so this 0 is the one the reader started with.
    ASSERT_EQ(rs.status, 0);
    ASSERT_TRUE(rs.next());
    // The code is the first three columns, so the ROWS header shows as ROW; name1 is eight wide
    // and padded with blanks.
    EXPECT_EQ(std::string(rs.r().code, 3), "ROW");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(std::string(rs.r().code, 3), " N ");
    EXPECT_EQ(std::string(rs.r().name1, 8), "COST    ");
}

} // namespace
