// reader.h - the record reader: lines of the file into records.
#pragma once

#include "entry/context.h"

namespace mps {

// Opens the source on path; false when the file can't be opened.
bool srcopen(source &s, const char *path);
void srcclose(source &s);

// Gives the next line: its first bytes (at most 80 of them) and its full
// length, with the line feed, a carriage return before it, and everything
// from a Ctrl-Z on removed. 1 for a line, 0 at the end of the file, -1 on a
// read error.
int nextline(source &s, const unsigned char *&text, std::size_t &len);

// Reads up to and including the NAME record. On failure sets status -1 and
// places "FATAL : NAME  RECORD NOT FOUND".
void namerec(ctx &c);

// Reads the next record into c.rec. On failure sets status -1, places
// "Wrong MPS file", leaves c.rec as it was and returns false.
bool readrec(ctx &c);

// Cuts a 64-character line image into rec; false for a comment or blank
// line (rec then untouched).
bool cutrecord(const char *img, record &rec);

// The number rule for one 12-character numeric field.
double readnum(const char *field);

// The same rule without the fast path for the common shapes: what readnum
// must give for every field.
double fullnum(const char *field);

} // namespace mps
