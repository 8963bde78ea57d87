// state.h - the state of one call of mpsinp.
//
// Everything one call needs lives in one plain struct that every procedure
// takes: the caller's argument block, the ten scratch tables, the input
// source, the current record and the chosen set names. Nothing is global, so
// calls on different threads never meet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "input/freecut.h"
#include "input/lookahead.h"
#include "input/name.h"
#include "input/names.h"
#include "input/record.h"
#include "input/reserve.h"
#include "mpsinp.h"

namespace mps {

constexpr double zerotol = 1.0e-16; // |v| <= zerotol counts as zero
constexpr double inftol = 1.0e16;   // |v| >= inftol counts as infinite

// v as an int32 count, INT32_MAX for a larger one.
inline int32_t clamp(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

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

// The section headers that end the section being read, set by the state
// machine from its table: their first three characters. met is the one
// that ended it, an index into codes.
struct ending {
    static constexpr int most = 16;
    char codes[most][3];
    const char *word[most]; // the header's whole first word, where three characters can't tell it; or null
    int edge[most];         // the edge of the grammar's rule that each code stands for
    int n;
    int met;
};

// What a counting pass over the file finds (sizing.cpp turns it into
// capacities): rows and columns as the routine would number them, F rows,
// the entries that records may hold, and what tells a free-format file.
struct tally {
    int64_t rows = 0, cols = 0, fcols = 0, nz = 0, qnz = 0;
    // A data record that the fixed layout can't hold as free format reads
    // it (needsfree), anywhere in the file.
    bool freelike = false;
    int64_t namebytes = 0; // bytes of the names, for the second reading routine
    bool namefree = false; // the NAME record ends in FREE
    // The later sections of the peers' model (extra.h): quadratic rows and
    // their entries, SOS sets and members, cones and members, indicators.
    int64_t qcrows = 0, qcnz = 0, sos = 0, sosnz = 0, cones = 0, conenz = 0, ind = 0;
};

// The set of a RHS, RANGES or BOUNDS section: the one its first data
// record names, blank until then.
struct setname {
    namebuf name;
    bool chosen;
};

// What the second reading routine keeps beside the caller's extra
// (extras.h); untouched by mpsinp.
struct more {
    mpsinp_extra *x = nullptr; // the caller's extra, all members; null for mpsinp
    bool names = false;        // names are wanted
    bool integer = false;      // between an INTORG and an INTEND marker
    bool peers = false;        // the peers' model (MPSINP_MODEL_PEERS) is read
    bool objrhs = false;       // the objective row's RHS was given
    // The NAME record's name (name.cpp) by the two layouts' rules, as the
    // layout read takes it (problem in extras.h): by the fixed one, at most
    // what the line's kept bytes hold after "NAME"; by the free one, its
    // first word, at most namebuf::most bytes of it, and the word's length
    // (counted to one more than those).
    bool problemcut = false; // the fixed rule's name runs on past the kept bytes
    char fixedproblem[source::keep - 4];
    int32_t fixedlen = 0;
    namebuf freeproblem;
    int32_t freelen = 0;
    int64_t nameline = 0; // the NAME record's line
    // The line of the first record whose name the name storage can't hold:
    // with no storage, a name longer than 8 characters; else the first that
    // did not fit in namecap. 0 for none.
    int64_t nofit = 0;
    // The first header that opened nothing where it stood (read as data),
    // and its line: a reason names it when the read then fails.
    char header[3] = {};
    int64_t headerline = 0;
    const char *section = "NAME"; // the section being read, for a reason
    const char *headerin = "";    // the section the header above stood in
    // The names of the N rows after the first, which the peers' model leaves
    // out, as bits of a filter (two per name): an entry for such a row is
    // dropped as a convention, not noted as one for an unknown row. A name
    // that only shares its bits with them goes unnoted, never the reverse.
    static constexpr int dropbits = 2048;
    uint64_t dropped[dropbits / 64] = {};
    uint32_t seen = 0;       // the states entered, one bit each (once rules; sqobj on: later sections)
    bool hessian = false;    // a section of the objective's quadratic part has been read
    bool objnamed = false;   // an OBJNAME section named the objective row (objname)
    bool namesafter = false; // names of sets or cones follow the columns' in the name storage
};

struct ctx {
    // What the record loops touch at every record, side by side at the
    // start: the open file, the record last read, the layout the records
    // are cut by and what the section warms ahead (the look-ahead's own
    // state at its start, the free look-ahead's kept splits after it),
    // then the headers that end the section.
    source src; // the open file
    record rec; // the record last read
    // The layout the records are cut by: fixed columns (always for
    // mpsinp), free format, or not decided yet, when the first records
    // decide (readother.cpp); and the free layout of the section's data
    // records, from the grammar.
    enum class cutting : uint8_t { fixed, free, undecided } form;
    freelayout lay;
    int32_t undecided; // data records after ROWS still to look at before the layout is fixed
    // Every record of the fixed layout is checked by the automatic
    // layout's rule (needsfree) as it is read: the second reading routine
    // does so for its notes, and for the automatic layout once it took the
    // fixed one. A record that fails it is noted (MPSINP_NOTE_OFFFIELD) in
    // an explicit fixed read; after the automatic choice it stops the pass,
    // which is then made again in free format (restart, run.cpp).
    bool checkfit;
    plan ahead;  // what the section being read warms ahead (lookahead.h)
    ending ends; // the headers that end the section being read

    // What every pass has: the file's name and the outcome.
    const mpsinp_text *fname;
    int32_t *status;
    char *msg; // the 99 characters of message
    // A reading pass fills the caller's arrays; a counting pass (the sizing
    // routine) reads the same grammar into n alone, with no tables and no
    // argument block (every pointer of a null).
    bool counting;
    tally n;
    // Bytes in memory to read in place of the file that fname names (for
    // the tests), or null.
    const bytes *in;
    // The automatic layout asked for, and what a record that does not fit
    // the fixed one does to the pass (see checkfit above).
    bool autoform; // the layout was asked for as MPSINP_AUTO
    bool restart;  // the pass stopped to be made again in free format
    // Whether the file can be read again from its start: a regular file,
    // memory, or a once-only source (a pipe) whose raw bytes are copied to
    // a temporary file as they are read (spill). Where it can't, a record
    // that does not fit switches to free format where it stands.
    bool canrestart;
    std::intptr_t spillin = -1;  // the copy to read in place of the file, -1 for none
    std::intptr_t spillout = -1; // the copy of a pass that stopped for a restart
    bool spilling;               // the raw bytes are being copied

    // The data records after ROWS that the automatic layout looks at one by
    // one before it takes the fixed layout for the rest of the file, each
    // later record then checked as it is read (readother.cpp).
    static constexpr int32_t autolook = 200;

    args a;           // the caller's arguments
    const alloc *mem; // reservation of the scratch tables
    int32_t maxrows;  // capacities, read once at the start
    int32_t maxcols;
    int32_t maxnz;
    double inf; // the caller's infinity

    // The ten scratch tables, indexed from 1 (element 0 unused).
    uint32_t *rowname; // packed row names
    uint32_t *colname; // packed column names
    int32_t *rownext;  // row table chain links
    int32_t *colnext;  // column table chain links
    int32_t *rowhead;  // row table bucket heads
    int32_t *colhead;  // column table bucket heads
    uint32_t *mark;    // duplicate flags, one bit each (see marks.h): per
                       // row in COLUMNS, per column in the quadratic section
    int32_t *colstart; // first matrix position of each column
    int32_t *rowtype;  // type code of each row
    double *range;     // range value of each row

    nametab rows; // row name table over rowname, rownext, rowhead
    nametab cols; // column name table over colname, colnext, colhead

    namebuf objname; // objective row name
    setname rhsset;  // chosen RHS set
    setname rngset;  // chosen RANGES set
    setname bndset;  // chosen BOUNDS set

    int64_t nextpos; // next free position in rowind/values
    more m;          // what the second reading routine gives beyond the arrays

    // Blocks reserved while the file is read (the arenas of sealed wide
    // tables) and their sizes, given back at the closing steps, the last
    // first.
    void *later[6];
    std::size_t latersize[6];
    int nlater;

    void *hscratch; // the peers' model: scratch of the objective's quadratic part (hessian.cpp), or null

    int32_t linearcols; // the columns of COLUMNS, before the F columns
    int32_t waitingf;   // F columns whose diagonal entry waits for the
                        // quadratic section, to be written after its entries
};

} // namespace mps
