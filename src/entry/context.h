// context.h - the state of one call of mpsinp.
//
// Everything one call needs lives in one plain struct that every procedure
// takes: the caller's argument block, the ten scratch tables, the input
// source, the current record and the chosen set names. Nothing is global, so
// calls on different threads never meet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mpsinp.h"

namespace mps {

constexpr double zerotol = 1.0e-16; // |v| <= zerotol counts as zero
constexpr double inftol = 1.0e16;   // |v| >= inftol counts as infinite

// Row type codes held in rowtype.
enum : int32_t { rfree = 0, req = 1, rge = 2, rle = 3, rfrow = 4 };

// The argument block, as the caller passed it (see mpsinp.h).
struct args {
    const mpsinp_text *fname;
    int32_t *nrows;
    int32_t *ncols;
    int32_t *nnz;
    int32_t *nqcols;
    int32_t *nqnz;
    int32_t *rowind;
    double *values;
    double *rhs;
    double *lower;
    double *upper;
    int32_t *colcount;
    int32_t *qcolcount;
    const double *infinity;
    const int32_t *maxrows;
    const int32_t *maxcols;
    const int32_t *maxnz;
    double *cost;
    int32_t *status;
    mpsinp_text *message;
};

// How the scratch tables are reserved and released. The default uses
// malloc and free; tests pass their own to fail on demand and to check
// that every table comes back, in reverse order.
struct alloc {
    void *(*reserve)(void *user, std::size_t bytes);
    void (*release)(void *user, void *p);
    void *user;
};

// One data line cut into its six fields. Names are 8 characters, blank
// padded, not NUL terminated.
struct record {
    char code[3];  // columns 1-3: section keyword or type code
    char name1[8]; // columns 5-12
    char name2[8]; // columns 15-22
    double value1; // columns 25-36
    char name3[8]; // columns 40-47
    double value2; // columns 50-61
};

// The open file, read through one fixed buffer.
struct source {
    static constexpr std::size_t bufsize = 64 * 1024;
    std::intptr_t fd; // file handle; -1 when closed
    std::size_t pos;  // next unread byte of buf
    std::size_t end;  // one past the last valid byte of buf
    bool eof;         // the file has no more bytes to give
    bool failed;      // a read error happened
    bool done;        // a Ctrl-Z ended the file: no further line
    int ahead;        // which names of the coming lines to warm in
                      // the name tables (reader.cpp); a hint only
    // Starts of the two lines after the one at pos, where already found in
    // buf (by the look-ahead of reader.cpp), or null.
    const unsigned char *next1;
    const unsigned char *next2;
    unsigned char line[80]; // image of a line that crosses the buffer end
    unsigned char buf[bufsize];
};

// A name table over its three work tables (see names.h).
struct nametab {
    uint32_t *names; // names[2i-2], names[2i-1]: packed words of entry i
                     // (sealed: of the entry at position i)
    int32_t *next;   // chained: next[i], the chain link of entry i;
                     // sealed: the entries in bucket order
    int32_t *head;   // chained: head[b], the newest entry of bucket b;
                     // sealed: head[b], the last position of bucket b
    int32_t n;       // capacity, also the number of buckets
    bool sealed;     // laid out in bucket order (seal in names.h)
};

struct ctx {
    args a;           // the caller's arguments
    const alloc *mem; // reservation of the scratch tables
    int32_t maxrows;  // capacities, read once at the start
    int32_t maxcols;
    int32_t maxnz;
    double inf; // the caller's infinity
    char *msg;  // the 99 characters of message

    // The ten scratch tables, indexed from 1 (element 0 unused).
    uint32_t *rowname; // packed row names
    uint32_t *colname; // packed column names
    int32_t *rownext;  // row table chain links
    int32_t *colnext;  // column table chain links
    int32_t *rowhead;  // row table bucket heads
    int32_t *colhead;  // column table bucket heads
    uint32_t *mark;    // duplicate flags, one bit each (see marks.h): per
                       // row in COLUMNS, per column
                       // in the quadratic section
    int32_t *colstart; // first matrix position of each column
    int32_t *rowtype;  // type code of each row
    double *range;     // range value of each row

    nametab rows; // row name table over rowname, rownext, rowhead
    nametab cols; // column name table over colname, colnext, colhead

    record rec;      // the record last read
    char objname[8]; // objective row name
    char rhsname[8]; // chosen RHS set
    char rngname[8]; // chosen RANGES set
    char bndname[8]; // chosen BOUNDS set

    int64_t nextpos; // next free position in rowind/values
    int32_t fcol0;   // columns before the first F column
    int32_t nfcol;   // F columns whose diagonal waits for the quadratic
                     // section to be written after its entries
    source src;      // the open file
};

// Runs one call over the given arguments. mem may be null for malloc/free.
void run(const args &a, const alloc *mem);

} // namespace mps
