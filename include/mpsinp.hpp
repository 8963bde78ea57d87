// mpsinp.hpp - a C++ layer over the C routines of libmpsinp (mpsinpx(),
// the reading routine that also gives names, integer columns, the objective
// sense and line numbers): inline code in this header, linked with -lmpsinp.
//
//     mpsio::problem p = mpsio::read("afiro.mps"); // mpsio::error: a wrong file
//     if (!p.ok()) { std::cerr << p.message << '\n'; return 1; }
//     if (p.warning()) std::cerr << "warning: " << p.message << '\n';
//     if (p.freeform) std::cerr << "warning: " << mpsio::freeformwarning << '\n';
//     // p.rowind, p.values, p.colcount, p.cost, p.lower, p.upper ...
//     // p.rowname(i), p.colname(j), p.integrality, p.sense, p.objconstant
//     mpsio::write("copy.mps.gz", p);     // the same problem to a file
//
// read(path) chooses the capacities itself: the library's sizing task
// (mpsinpx() with MPSINP_SIZE, which reads as mpssize() does and also sizes
// a file with an OBJSENSE section) reads the file first, through the same
// record reader as the call, and gives capacities with which the call
// cannot fail for lack of room (rows and columns exactly, entries as the
// records hold them) and the room the names take.
// That is one pass over the file more. When the sizing task refuses the
// file (it can't be opened, it is no MPS file, storage), read() hands back
// its status and message, as from a failed call, and the routine is not
// called. The file is read in the layout asked for (format::automatic by
// default: fixed columns, or free format when the file says so); read by
// fixed columns, a file that the sizing pass finds to look like free-format
// MPS has problem::freeform true, whatever the call returned.
//
// A source that can be read only once (a pipe, a FIFO, /dev/stdin on a pipe
// or a terminal, a process substitution, a socket) can't be sized and then
// read: read(path) copies it into a temporary file first, once, and sizes
// and reads the copy (see readable below). The disk taken grows with the
// input in that case only; a regular file is read where it is.
//
// read(path, capacities{r, c, nz}) makes the one call alone with the given
// capacities: one pass over the file, read where it is, so a FIFO or
// /dev/stdin needs no copy then.
//
// read() hands back the model of the file that other solvers' MPS readers
// make of it (model::peers, the default), made by the library itself in
// the routine's arrays: no marker columns, integer columns flagged with
// their bounds (LI/UI values applied, BV and an integer column that no
// BOUNDS record names [0, 1]), SC and SI columns flagged as semi-continuous
// and semi-integer (integrality 2 and 3), MI as the peers take it, no N row
// after the first. model::routine gives exactly the arrays of mpsinp(), for
// a caller who compares with it.
//
// Strict by default: a file that is wrong (a note of MPSINP_NOTES_WRONG: a
// value field that is no number, an unknown row or bound type, an entry for
// a name the tables do not hold, ...) throws mpsio::error, whose what() is
// "FILE:LINE: reason" and which carries the path, the line and the reason
// apart. strictness::lenient gives the reading instead, the notes in it
// (problem::noted(): each with its text, its first line and its count).
// A failure of the routine (status -1 or -2) is never thrown: it comes back
// in the problem, with the library's reason beside the routine's message.
//
// With status 0 the arrays are cut to the lengths that the counts give.
// After a failure status, message, reason, counts and line come back as the
// routine gave them, and the arrays are left at their capacities. The
// message has its trailing blanks removed.
// Beyond a strict failure the layer throws nothing: a path that can't be
// passed or arrays that can't be allocated come back as a problem with
// called and sized false, status -1 (-2 for memory) and a message of the
// layer's own.
//
// Indexing: the arrays are std::vectors indexed from 0, but the numbers they
// hold are the routine's: row and column numbers count from 1.
// rowname(i) and colname(j) take an index from 0, as the vectors do: the
// row that rowind calls r is rowname(r - 1).
//
// The routines keep all their working storage within one call, so read()
// may run on several threads at once.
#ifndef MPSINP_HPP
#define MPSINP_HPP

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mpsinp.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define MPSINP_HPP_POSIX 1
#endif

namespace mpsio {

// Capacities passed to the routine.
struct capacities {
    int32_t maxrows = 0;
    int32_t maxcols = 0;
    int32_t maxnz = 0;
};

// The room for the peers' model's later sections (mpsinp.h): quadratic
// rows and their entries, SOS sets and members, cones and members,
// indicator constraints. A group with no room is not asked for: the file's
// counts still come back, its arrays stay empty.
struct latercaps {
    int32_t maxqcrows = 0, maxqcnz = 0;
    int32_t maxsos = 0, maxsosnz = 0;
    int32_t maxcones = 0, maxconenz = 0;
    int32_t maxind = 0;
};

// The text of the free-format warning, as mpsread prints it.
inline constexpr const char *freeformwarning =
    "this file looks like free-format MPS; it was read as fixed columns (format free or auto reads it)";

// The model made of the file: the one other solvers' MPS readers make
// (peers, made by the library), or exactly the arrays of mpsinp() (routine).
enum class model : int32_t { routine = MPSINP_MODEL_ROUTINE, peers = MPSINP_MODEL_PEERS };

// "peers" or "routine": the name of a model.
inline const char *modelname(model m) { return m == model::routine ? "routine" : "peers"; }

// Whether a file that is wrong (a note of MPSINP_NOTES_WRONG) throws
// (strict) or is read with its notes (lenient).
enum class strictness { strict, lenient };

// The layout a file is read in: fixed columns, free format (fields apart
// by blanks, names of any length), or automatic: free when the NAME record
// ends in FREE or one of the first records can't be fixed columns.
enum class format : int32_t { fixed = MPSINP_FIXED, free = MPSINP_FREE, automatic = MPSINP_AUTO };

// "fixed" or "free": the name of a layout read.
inline const char *formatname(format f) { return f == format::free ? "free" : "fixed"; }

// The texts of the notes, MPSINP_NOTE_ bit k's at index k, as mpsinp.h
// gives them: in the routine's model, and in the peers'.
inline constexpr const char *notetext[] = {
    MPSINP_NOTE_MIBOUND_TEXT,      MPSINP_NOTE_ERANGE_TEXT,      MPSINP_NOTE_NEGRANGE_TEXT,
    MPSINP_NOTE_EXTRAN_TEXT,       MPSINP_NOTE_OBJRHS_TEXT,      MPSINP_NOTE_SECONDSET_TEXT,
    MPSINP_NOTE_BOUNDTYPE_TEXT,    MPSINP_NOTE_HEADER_TEXT,      MPSINP_NOTE_AFTEREND_TEXT,
    MPSINP_NOTE_NAMESROOM_TEXT,    MPSINP_NOTE_BADNUMBER_TEXT,   MPSINP_NOTE_OFFFIELD_TEXT,
    MPSINP_NOTE_ROWTYPE_TEXT,      MPSINP_NOTE_UNKNOWNNAME_TEXT, MPSINP_NOTE_BADBOUND_TEXT,
    MPSINP_NOTE_COMMENTFIELD_TEXT, MPSINP_NOTE_DUPLICATE_TEXT,   MPSINP_NOTE_NAMECUT_TEXT,
    MPSINP_NOTE_ASYMMETRIC_TEXT,
};
inline constexpr const char *peersnotetext[] = {
    MPSINP_NOTE_MIBOUND_PEERS_TEXT, MPSINP_NOTE_ERANGE_TEXT,      MPSINP_NOTE_NEGRANGE_TEXT,
    MPSINP_NOTE_EXTRAN_PEERS_TEXT,  MPSINP_NOTE_OBJRHS_TEXT,      MPSINP_NOTE_SECONDSET_TEXT,
    MPSINP_NOTE_BOUNDTYPE_TEXT,     MPSINP_NOTE_HEADER_TEXT,      MPSINP_NOTE_AFTEREND_TEXT,
    MPSINP_NOTE_NAMESROOM_TEXT,     MPSINP_NOTE_BADNUMBER_TEXT,   MPSINP_NOTE_OFFFIELD_TEXT,
    MPSINP_NOTE_ROWTYPE_TEXT,       MPSINP_NOTE_UNKNOWNNAME_TEXT, MPSINP_NOTE_BADBOUND_TEXT,
    MPSINP_NOTE_COMMENTFIELD_TEXT,  MPSINP_NOTE_DUPLICATE_TEXT,   MPSINP_NOTE_NAMECUT_TEXT,
    MPSINP_NOTE_ASYMMETRIC_TEXT,
};
static_assert(std::size(notetext) == std::size(peersnotetext));

// The text of note bit k (0 to 31) in the model m; "note bit k" for a bit
// this header has no text for.
inline std::string notetextof(int k, model m) {
    if (k >= 0 && static_cast<std::size_t>(k) < std::size(notetext))
        return (m == model::peers ? peersnotetext : notetext)[k];
    std::string s = "note bit "; // appended: GCC 12 warns of "text" + string on 32 bits
    return s.append(std::to_string(k));
}

// The texts of the notes set in bits, in bit order.
inline std::vector<std::string> notelist(int32_t bits, model m = model::peers) {
    std::vector<std::string> v;
    for (int k = 0; k < 32; ++k)
        if (static_cast<uint32_t>(bits) >> k & 1u)
            v.push_back(notetextof(k, m));
    return v;
}

// One note of a read: its bit (MPSINP_NOTE_), text, the line of its first
// occurrence (0 when the library gives none) and how many times it occurred.
struct note {
    int32_t bit = 0;
    std::string text;
    int64_t line = 0;
    int64_t count = 0;
    bool wrong() const { return (bit & MPSINP_NOTES_WRONG) != 0; }           // the file is wrong
    bool convention() const { return (bit & MPSINP_NOTES_CONVENTION) != 0; } // a convention applied
    bool passed() const { return (bit & MPSINP_NOTES_PASSED) != 0; }         // data passed over
};

// What a strict read throws for a file that is wrong: what() is
// "FILE:LINE: reason" (FILE: reason when no line is known).
class error : public std::runtime_error {
  public:
    error(const std::string &path, int64_t line, const std::string &reason, int32_t bit = 0)
        : std::runtime_error(where(path, line).append(": ").append(reason)), path_(path), reason_(reason),
          line_(line), bit_(bit) {}
    const std::string &path() const { return path_; }
    int64_t line() const { return line_; }
    const std::string &reason() const { return reason_; }
    int32_t bit() const { return bit_; } // the note (MPSINP_NOTE_) that failed the read

  private:
    // FILE:LINE, FILE alone when no line is known.
    static std::string where(const std::string &path, int64_t line) {
        std::string s = path;
        if (line > 0)
            s.append(":").append(std::to_string(line));
        return s;
    }

    std::string path_, reason_;
    int64_t line_;
    int32_t bit_;
};

// What the sizing task returned.
struct sizing {
    bool called = false;              // the sizing task ran; false: the layer refused (see message)
    int32_t status = -1;              // 0 capacities found, -1 file or contents, -2 memory
    std::string message;              // the routine's message without trailing blanks
    capacities cap;                   // with status 0: capacities with which the call has room
    bool freeform = false;            // with status 0: the file looks like free-format MPS, or was
                                      // sized as free format
    int64_t namebytes = 0;            // with status 0: room for the names
    format asked = format::automatic; // the layout the file was sized in
    format read = format::fixed;      // the layout the sizing task read: fixed or free
    mpsio::model made = model::peers; // the model sized for
    int64_t line = 0;                 // otherwise: the line of the record refused, 0 for none
    std::string reason;               // otherwise: the library's reason, "" when it gives none
    latercaps later;                  // with status 0: room for the peers' model's later sections

    bool ok() const { return status == 0; }
};

// Everything that one call returned.
struct problem {
    // The routine ran and status and message are its own. When it did not:
    // with sized true the sizing task refused the file, and status and
    // message are its own (the counts are then 0 and the arrays empty);
    // with sized false the layer refused (see message).
    bool called = false;
    int32_t status = -1;              // 0 success, -1 file/content/capacity, -2 memory
    std::string message;              // the routine's message without trailing blanks
    double infinity = 0;              // the value passed for an infinite bound
    capacities cap;                   // what the routine was given
    bool sized = false;               // the sizing task ran: the capacities come from it (a pass more)
    bool freeform = false;            // the file was read by the fixed layout, and the
                                      // sizing task found that it looks like free-format
                                      // MPS: the arrays hold what fixed columns give
                                      // (often nonsense, possibly with status 0). Never
                                      // set when the capacities were given.
    format read = format::fixed;      // the layout read: format::fixed or format::free
    mpsio::model made = model::peers; // the model made: model::peers or model::routine

    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0;
    std::vector<int32_t> rowind;    // nnz matrix rows, then nqnz quadratic rows
    std::vector<double> values;     // the values at the same positions
    std::vector<double> rhs;        // nrows
    std::vector<double> lower;      // ncols column bounds, then nrows row bounds
    std::vector<double> upper;      // relative to rhs for the rows
    std::vector<int32_t> colcount;  // ncols matrix entries per column
    std::vector<int32_t> qcolcount; // ncols quadratic entries per column, then
                                    // the position after the last entry
    std::vector<double> cost;       // ncols

    // Beyond the twenty arguments (status 0, unless said otherwise).
    int32_t markers = 0;             // marker columns in the arrays (the routine's model; the
                                     // peers' has none)
    std::vector<int8_t> integrality; // ncols: 0 continuous, 1 integer, 2 semi-continuous,
                                     // 3 semi-integer (as scipy.optimize.milp takes them)
    std::vector<int8_t> colkind;     // ncols: the library's MPSINP_KIND_ bits
    int32_t sense = 1;               // 1 minimise, -1 maximise (OBJSENSE MAX)
    double objrhs = 0;               // the objective row's RHS as the file gives it
    double objconstant = 0;          // the objective's constant term: -objrhs
    int32_t notes = 0;               // MPSINP_NOTE_ bits; noted() gives their texts and lines
    int64_t noteline[32] = {};       // the line of note bit k's first occurrence, 0 for none
    int64_t notecount[32] = {};      // how many times note bit k occurred
    int64_t line = 0;                // after a failure: the line of the record, 0 for none
    std::string reason;              // after a failure: what failed and where (the library's text)
    int64_t warnline = 0;            // with a warning: the line of the entry skipped
    // The names, one after another: row i's is names[rownames[i] ..
    // rownames[i + 1]), column j's names[colnames[j] .. colnames[j + 1]);
    // set name k (problem, objective row, RHS, RANGES, BOUNDS) is
    // names[setnames[k] .. setnames[k + 1]). Empty after a failure.
    std::string names;
    std::vector<int64_t> rownames; // nrows + 1
    std::vector<int64_t> colnames; // ncols + 1
    int64_t setnames[6] = {0, 0, 0, 0, 0, 0};

    // The peers' model's later sections (status 0; none on the routine's
    // model), as mpsinp.h lays them out: rows and columns numbered from 1,
    // starts from 0. The counts are the file's; a group the room given did
    // not ask for (latercaps) has empty arrays.
    latercaps later;                            // the room given
    int32_t nqcrows = 0, nqcnz = 0;             // quadratic rows (QCMATRIX, QSECTION with a row)
    std::vector<int32_t> qcrow;                 // nqcrows: the row of each
    std::vector<int32_t> qcstart;               // nqcrows + 1: where its entries start
    std::vector<int32_t> qcrowind, qccolind;    // nqcnz: entry (i, j) of the row's whole Q in x'Qx
    std::vector<double> qcvalue;                // nqcnz
    int32_t nsos = 0, nsosnz = 0;               // SOS sets and their members
    std::vector<int8_t> sostype;                // nsos: 1 or 2
    std::vector<int32_t> sospriority, sosstart; // nsos, nsos + 1
    std::vector<int32_t> sosmember;             // nsosnz: the columns
    std::vector<double> sosweight;              // nsosnz
    std::vector<int64_t> sosnames;              // 2 nsos: set k's name from [2k] to [2k + 1]
    int32_t ncones = 0, nconenz = 0;            // cones (CSECTION) and their members
    std::vector<int8_t> conetype;               // ncones: MPSINP_CONE_
    std::vector<double> coneparam;              // ncones
    std::vector<int32_t> conestart, conemember; // ncones + 1, nconenz
    std::vector<int64_t> conenames;             // 2 ncones
    int32_t nind = 0;                           // indicator constraints
    std::vector<int32_t> indrow, indcol;        // nind: row indrow holds when column indcol
    std::vector<int8_t> indvalue;               // is indvalue (0 or 1)

    bool ok() const { return status == 0; }
    // Status 0 with a non-blank message: a quadratic record was skipped.
    bool warning() const { return status == 0 && !message.empty(); }

    std::string_view rowname(std::size_t i) const { return piece(rownames, i); }
    std::string_view colname(std::size_t j) const { return piece(colnames, j); }
    std::string_view problemname() const { return set(0); }   // the NAME record's name
    std::string_view objectivename() const { return set(1); } // the objective row's name
    std::string_view rhsname() const { return set(2); }       // the RHS set read, or empty
    std::string_view rangesname() const { return set(3); }    // the RANGES set read, or empty
    std::string_view boundsname() const { return set(4); }    // the BOUNDS set read, or empty
    std::string_view sosname(std::size_t k) const { return pair(sosnames, k); }   // SOS set k's
    std::string_view conename(std::size_t k) const { return pair(conenames, k); } // cone k's
    // What a linear or mixed-integer solver can't take of this problem, in
    // words ("" for none): a quadratic objective, quadratic constraints,
    // SOS sets, cones, indicator constraints; as the Python layer's
    // to_milp() and to_linprog() name them when they refuse.
    std::string nonlinear() const {
        std::string s;
        const auto add = [&s](int64_t n, const char *what) {
            if (n > 0)
                s.append(s.empty() ? "" : ", ").append(std::to_string(n)).append(" ").append(what);
        };
        add(nqnz, "quadratic objective entries (QUADOBJ, QMATRIX, QSECTION or rows of type F)");
        add(nqcrows, "quadratic constraints (QCMATRIX, QSECTION)");
        add(nsos, "SOS sets");
        add(ncones, "cones (CSECTION)");
        add(nind, "indicator constraints (INDICATORS)");
        return s;
    }
    std::vector<std::string> notetexts() const { return notelist(notes, made); }
    // After a failure: what failed, for FILE:LINE: text: the library's
    // reason without the line it ends in, or the message when the library
    // gives no reason.
    std::string failure() const {
        if (reason.empty())
            return message;
        std::string tail = " (line ";
        tail.append(std::to_string(line)).append(")");
        if (line > 0 && reason.size() > tail.size() &&
            reason.compare(reason.size() - tail.size(), tail.size(), tail) == 0)
            return reason.substr(0, reason.size() - tail.size());
        return reason;
    }
    // The notes, in bit order.
    std::vector<note> noted() const {
        std::vector<note> v;
        for (int k = 0; k < 32; ++k)
            if (static_cast<uint32_t>(notes) >> k & 1u)
                v.push_back(note{static_cast<int32_t>(uint32_t{1} << k), notetextof(k, made), noteline[k],
                                 notecount[k]});
        return v;
    }
    // The wrong note (MPSINP_NOTES_WRONG) met first in the file, bit 0 when
    // there is none.
    note firstwrong() const {
        note first;
        for (const note &n : noted())
            if (n.wrong() && (first.bit == 0 || (n.line > 0 && (first.line == 0 || n.line < first.line))))
                first = n;
        return first;
    }

  private:
    std::string_view span(int64_t from, int64_t to) const {
        const auto n = static_cast<int64_t>(names.size());
        from = from < 0 ? 0 : from > n ? n : from;
        to = to < from ? from : to > n ? n : to;
        return std::string_view(names).substr(static_cast<std::size_t>(from),
                                              static_cast<std::size_t>(to - from));
    }
    std::string_view piece(const std::vector<int64_t> &at, std::size_t k) const {
        return k + 1 < at.size() ? span(at[k], at[k + 1]) : std::string_view();
    }
    std::string_view set(int k) const { return span(setnames[k], setnames[k + 1]); }
    std::string_view pair(const std::vector<int64_t> &at, std::size_t k) const {
        return 2 * k + 1 < at.size() ? span(at[2 * k], at[2 * k + 1]) : std::string_view();
    }
};

namespace detail {

inline problem refuse(int32_t status, const char *text) {
    problem p;
    p.status = status;
    p.message = text;
    return p;
}

inline std::size_t size(int32_t v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

// The layer's reason to refuse a path, or nullptr. A path of any length
// is passed to the routines whole, in the extra's path.
inline const char *badpath(const std::string &path) {
    if (path.find('\0') != std::string::npos)
        return "Path holds a NUL character";
    return nullptr;
}

// Gives v n value-initialised elements. The pages of a large fresh array
// are faulted in by one call where the system offers it (Linux 5.14 on),
// rather than by one fault each as resize() first writes them: the same
// pages, at a fraction of the cost. The range is cut to whole 64 KiB, a
// multiple of any page size; where the call is refused, nothing changes.
template <class T> void fresh(std::vector<T> &v, std::size_t n) {
    v.reserve(n);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t unit = 64 * 1024;
    const auto from = (reinterpret_cast<std::uintptr_t>(v.data()) + unit - 1) & ~(unit - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(v.data() + n) & ~(unit - 1);
    if (to > from)
        (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#endif
    v.resize(n);
}

// The path for the routines: whole, for the extra's path, without the
// blanks at its ends (which the routines drop from fname too), and as the
// text argument (99 characters, blank-padded; all blanks for a longer
// path), which a library that reads the extra's path does not look at.
struct pathtext {
    char chars[MPSINP_TEXTLEN];
    mpsinp_text text = {chars, MPSINP_TEXTLEN};
    std::string whole;

    explicit pathtext(const std::string &path) {
        std::memset(chars, ' ', sizeof chars);
        if (path.size() <= sizeof chars)
            std::memcpy(chars, path.data(), path.size());
        const std::size_t first = path.find_first_not_of(' ');
        if (first != std::string::npos)
            whole = path.substr(first, path.find_last_not_of(' ') + 1 - first);
    }
};

// A message text without its trailing blanks.
inline std::string trimmed(const char *msg) {
    std::size_t n = MPSINP_TEXTLEN;
    while (n > 0 && msg[n - 1] == ' ')
        --n;
    return std::string(msg, n);
}

// A text argument for messages, blank to start with.
struct msgtext {
    char chars[MPSINP_TEXTLEN];
    mpsinp_text text = {chars, MPSINP_TEXTLEN};
    msgtext() { std::memset(chars, ' ', sizeof chars); }
};

// The extra of one call, all members zero.
inline mpsinp_extra extra(int32_t task) {
    mpsinp_extra x;
    std::memset(&x, 0, sizeof x);
    x.size = sizeof x;
    x.task = task;
    return x;
}

// Room for the names of a call with the capacities given: a name of the
// fixed layout takes 8 characters at most (an F column its row's), the
// problem name 255.
inline int64_t namesroom(const capacities &cap) {
    return 8 * (static_cast<int64_t>(size(cap.maxrows)) + static_cast<int64_t>(size(cap.maxcols)) + 4) + 255;
}

// Gives integrality and markers from the kinds (status 0, the arrays at
// the counts' lengths).
inline void finish(problem &p) {
    p.markers = 0;
    p.integrality.assign(p.colkind.size(), 0);
    for (std::size_t j = 0; j < p.colkind.size(); ++j) {
        const int8_t k = p.colkind[j];
        p.markers += (k & MPSINP_KIND_MARKER) != 0;
        p.integrality[j] = (k & MPSINP_KIND_SEMIINT)    ? 3
                           : (k & MPSINP_KIND_SEMICONT) ? 2
                           : (k & MPSINP_KIND_INTEGER)  ? 1
                                                        : 0;
    }
}

// The arrays of the later sections of p, reserved for its room (p.later),
// given to the extra x: a group with no arrays is not asked for.
inline void laterarrays(mpsinp_extra &x, problem &p) {
    const latercaps &k = p.later;
    if (!p.qcrow.empty()) {
        x.maxqcrows = k.maxqcrows, x.maxqcnz = k.maxqcnz;
        x.qcrow = p.qcrow.data(), x.qcstart = p.qcstart.data(), x.qcrowind = p.qcrowind.data();
        x.qccolind = p.qccolind.data(), x.qcvalue = p.qcvalue.data();
    }
    if (!p.sostype.empty()) {
        x.maxsos = k.maxsos, x.maxsosnz = k.maxsosnz;
        x.sostype = p.sostype.data(), x.sospriority = p.sospriority.data(), x.sosstart = p.sosstart.data();
        x.sosnames = p.sosnames.data(), x.sosmember = p.sosmember.data(), x.sosweight = p.sosweight.data();
    }
    if (!p.conetype.empty()) {
        x.maxcones = k.maxcones, x.maxconenz = k.maxconenz;
        x.conetype = p.conetype.data(), x.coneparam = p.coneparam.data(), x.conestart = p.conestart.data();
        x.conenames = p.conenames.data(), x.conemember = p.conemember.data();
    }
    if (!p.indrow.empty()) {
        x.maxind = k.maxind;
        x.indrow = p.indrow.data(), x.indcol = p.indcol.data(), x.indvalue = p.indvalue.data();
    }
}

// The counts of the later sections, and their arrays cut to them (emptied
// after a failure, or for a group not asked for).
inline void laterfinish(const mpsinp_extra &x, problem &p) {
    const bool ok = p.status == 0;
    p.nqcrows = x.nqcrows, p.nqcnz = x.nqcnz, p.nsos = x.nsos, p.nsosnz = x.nsosnz;
    p.ncones = x.ncones, p.nconenz = x.nconenz, p.nind = x.nind;
    const auto cut = [ok](auto &v, bool asked, int64_t n) {
        if (ok && asked)
            v.resize(static_cast<std::size_t>(n));
        else
            v.clear();
    };
    const bool qc = x.qcrow != nullptr, sos = x.sostype != nullptr, cones = x.conetype != nullptr,
               ind = x.indrow != nullptr;
    cut(p.qcrow, qc, p.nqcrows), cut(p.qcstart, qc, p.nqcrows + 1), cut(p.qcrowind, qc, p.nqcnz);
    cut(p.qccolind, qc, p.nqcnz), cut(p.qcvalue, qc, p.nqcnz);
    cut(p.sostype, sos, p.nsos), cut(p.sospriority, sos, p.nsos), cut(p.sosstart, sos, p.nsos + 1);
    cut(p.sosnames, sos, 2 * int64_t{p.nsos}), cut(p.sosmember, sos, p.nsosnz),
        cut(p.sosweight, sos, p.nsosnz);
    cut(p.conetype, cones, p.ncones), cut(p.coneparam, cones, p.ncones),
        cut(p.conestart, cones, p.ncones + 1);
    cut(p.conenames, cones, 2 * int64_t{p.ncones}), cut(p.conemember, cones, p.nconenz);
    cut(p.indrow, ind, p.nind), cut(p.indcol, ind, p.nind), cut(p.indvalue, ind, p.nind);
}

// The reason text of an extra: up to its NUL, within its size.
inline std::string reasonof(const mpsinp_extra &x) {
    const void *end = std::memchr(x.reason, '\0', sizeof x.reason);
    return std::string(x.reason, end ? static_cast<std::size_t>(static_cast<const char *>(end) - x.reason)
                                     : sizeof x.reason);
}

// Throws error for a problem read with status 0 that has a wrong note,
// when strict; path is the file's as the caller named it.
inline void enforce(const problem &p, const std::string &path, strictness s) {
    if (s != strictness::strict || !p.ok() || !(p.notes & MPSINP_NOTES_WRONG))
        return;
    const note n = p.firstwrong();
    throw error(path, n.line, n.text, n.bit);
}

} // namespace detail

// A file that can be read twice, sized and then read: the path itself, or,
// for a source that can be read only once (on POSIX systems: a FIFO or
// pipe, a character device such as a terminal, or a socket, as fstat tells
// them), a temporary copy of all it gives, made once by the constructor and
// removed by the destructor. The copy is written to $TMPDIR (/tmp when that
// is unset), so its disk grows with the
// input. A path that can't be opened is left as it is: the routines then
// say why. Like a FIFO read by the routines, a FIFO without a writer gives
// an empty copy rather than waiting.
class readable {
  public:
    explicit readable(const std::string &path) {
        try {
            path_ = path;
#if defined(MPSINP_HPP_POSIX)
            if (detail::badpath(path))
                return; // the routines' callers refuse it
            int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (in < 0)
                return;
            struct stat st;
            if (::fstat(in, &st) == 0 &&
                (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)))
                copy(in);
            ::close(in);
#endif
        } catch (const std::bad_alloc &) {
            failure_ = "Memory allocation";
        }
    }
    ~readable() {
#if defined(MPSINP_HPP_POSIX)
        if (copied_)
            ::unlink(path_.c_str());
#endif
    }
    readable(const readable &) = delete;
    readable &operator=(const readable &) = delete;

    const std::string &path() const { return path_; } // the file to size and read
    bool copied() const { return copied_; }           // path() is a temporary copy
    // The reason the source could not be copied, or nullptr.
    const char *failure() const { return failure_; }

  private:
#if defined(MPSINP_HPP_POSIX)
    void copy(int in) {
        const char *dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/mpsinp-XXXXXX";
        int out = ::mkstemp(name.data());
        if (out < 0) {
            failure_ = "Could not make a temporary file for the input";
            return;
        }
        path_ = name;
        copied_ = true;
        int fl = ::fcntl(in, F_GETFL);
        if (fl == -1 || ::fcntl(in, F_SETFL, fl & ~O_NONBLOCK) == -1)
            failure_ = "Could not read the input";
        std::vector<char> buf(64 * 1024);
        while (!failure_) {
            ssize_t got = ::read(in, buf.data(), buf.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failure_ = "Could not read the input";
                break;
            }
            if (got == 0)
                break;
            for (ssize_t at = 0; at < got && !failure_;) {
                ssize_t put = ::write(out, buf.data() + at, static_cast<std::size_t>(got - at));
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    failure_ = "Could not write the input to a temporary file";
                else
                    at += put;
            }
        }
        if (::close(out) != 0 && !failure_)
            failure_ = "Could not write the input to a temporary file";
    }
#endif

    std::string path_;
    bool copied_ = false;
    const char *failure_ = nullptr;
};

// One call of the sizing task on the file at path.
inline sizing size(const std::string &path, format layout = format::automatic, model m = model::peers) {
    sizing z;
    if (const char *why = detail::badpath(path)) {
        z.message = why;
        return z;
    }
    detail::pathtext f(path);
    detail::msgtext mt;
    // The arrays and counters are left alone: one element each will do.
    int32_t n[5] = {0, 0, 0, 0, 0}, iv[3] = {0, 0, 0}, cap[3] = {0, 0, 0}, status = -1;
    double dv[4] = {0, 0, 0, 0}, inf = 0;
    mpsinp_extra x = detail::extra(MPSINP_SIZE);
    x.format = static_cast<int32_t>(layout);
    x.model = static_cast<int32_t>(m);
    x.path = f.whole.c_str();
    z.asked = layout;
    z.made = m;
    mpsinpx(&f.text, &n[0], &n[1], &n[2], &n[3], &n[4], &iv[0], &dv[0], &dv[1], &dv[2], &dv[3], &iv[1],
            &iv[2], &inf, &cap[0], &cap[1], &cap[2], &dv[0], &status, &mt.text, &x);
    z.called = true;
    z.status = status;
    z.message = detail::trimmed(mt.chars);
    z.line = x.line;
    z.reason = detail::reasonof(x);
    z.read = x.formatread == MPSINP_FREE ? format::free : format::fixed;
    if (status == 0) {
        z.cap = capacities{x.maxrows, x.maxcols, x.maxnz};
        z.freeform = x.freeform != 0;
        z.namebytes = x.namebytes;
        z.later = latercaps{x.maxqcrows, x.maxqcnz, x.maxsos, x.maxsosnz, x.maxcones, x.maxconenz, x.maxind};
    }
    return z;
}

namespace detail {

// One call of the routine with the given capacities and room for the
// names, exactly as a C caller makes it: every array has the number of
// elements that the routine may use.
inline problem call(const std::string &path, const capacities &cap, int64_t namecap, double infinity, model m,
                    format layout, const latercaps &later = {}) {
    if (const char *why = badpath(path))
        return refuse(-1, why);
    problem p;
    p.infinity = infinity;
    p.cap = cap;
    p.made = m;
    const std::size_t mr = size(cap.maxrows), mc = size(cap.maxcols), mz = size(cap.maxnz);
    try {
        // One spare element each keeps data() valid for a capacity of 0.
        fresh(p.rowind, mz + 1);
        fresh(p.values, mz + 1);
        fresh(p.rhs, mr + 1);
        fresh(p.lower, mc + mr + 1);
        fresh(p.upper, mc + mr + 1);
        fresh(p.colcount, mc + 1);
        fresh(p.qcolcount, mc + 1);
        fresh(p.cost, mc + 1);
        fresh(p.colkind, mc + 1);
        fresh(p.rownames, mr + 1);
        fresh(p.colnames, mc + 1);
        p.names.resize(static_cast<std::size_t>(namecap > 0 ? namecap : 0) + 1);
        p.later = later;
        // One spare element for the entries and members, as above.
        if (later.maxqcrows > 0) {
            fresh(p.qcrow, size(later.maxqcrows));
            fresh(p.qcstart, size(later.maxqcrows) + 1);
            fresh(p.qcrowind, size(later.maxqcnz) + 1);
            fresh(p.qccolind, size(later.maxqcnz) + 1);
            fresh(p.qcvalue, size(later.maxqcnz) + 1);
        }
        if (later.maxsos > 0) {
            fresh(p.sostype, size(later.maxsos));
            fresh(p.sospriority, size(later.maxsos));
            fresh(p.sosstart, size(later.maxsos) + 1);
            fresh(p.sosnames, 2 * size(later.maxsos));
            fresh(p.sosmember, size(later.maxsosnz) + 1);
            fresh(p.sosweight, size(later.maxsosnz) + 1);
        }
        if (later.maxcones > 0) {
            fresh(p.conetype, size(later.maxcones));
            fresh(p.coneparam, size(later.maxcones));
            fresh(p.conestart, size(later.maxcones) + 1);
            fresh(p.conenames, 2 * size(later.maxcones));
            fresh(p.conemember, size(later.maxconenz) + 1);
        }
        if (later.maxind > 0) {
            fresh(p.indrow, size(later.maxind));
            fresh(p.indcol, size(later.maxind));
            fresh(p.indvalue, size(later.maxind));
        }
    } catch (const std::bad_alloc &) {
        return refuse(-2, "Arrays for the capacities could not be allocated");
    } catch (const std::length_error &) {
        return refuse(-2, "Arrays for the capacities could not be allocated");
    }
    pathtext f(path);
    msgtext mt;
    mpsinp_extra x = extra(MPSINP_READ);
    x.format = static_cast<int32_t>(layout);
    x.model = static_cast<int32_t>(m);
    x.path = f.whole.c_str();
    x.names = p.names.data();
    x.namecap = namecap;
    x.rownames = p.rownames.data();
    x.colnames = p.colnames.data();
    x.colkind = p.colkind.data();
    laterarrays(x, p);
    int32_t status = 0;
    mpsinpx(&f.text, &p.nrows, &p.ncols, &p.nnz, &p.nqcols, &p.nqnz, p.rowind.data(), p.values.data(),
            p.rhs.data(), p.lower.data(), p.upper.data(), p.colcount.data(), p.qcolcount.data(), &infinity,
            &cap.maxrows, &cap.maxcols, &cap.maxnz, p.cost.data(), &status, &mt.text, &x);
    p.called = true;
    p.status = status;
    p.message = trimmed(mt.chars);
    p.line = x.line;
    p.warnline = x.warnline;
    p.notes = x.notes;
    for (int k = 0; k < 32; ++k) {
        p.noteline[k] = x.noteline[k];
        p.notecount[k] = x.notecount[k];
    }
    p.reason = reasonof(x);
    p.read = x.formatread == MPSINP_FREE ? format::free : format::fixed;
    if (status == 0) {
        const std::size_t r = size(p.nrows), c = size(p.ncols);
        p.rowind.resize(size(p.nnz) + size(p.nqnz));
        p.values.resize(p.rowind.size());
        p.rhs.resize(r);
        p.lower.resize(c + r);
        p.upper.resize(c + r);
        p.colcount.resize(c);
        p.qcolcount.resize(c + 1);
        p.cost.resize(c);
        p.colkind.resize(c);
        p.rownames.resize(r + 1);
        p.colnames.resize(c + 1);
        for (int k = 0; k < 6; ++k)
            p.setnames[k] = x.setnames[k];
        p.names.resize(static_cast<std::size_t>(x.namelen < namecap ? x.namelen : namecap));
        p.sense = x.sense;
        p.objrhs = x.objrhs;
        p.objconstant = x.objrhs == 0 ? 0.0 : -x.objrhs;
        finish(p);
        laterfinish(x, p);
    } else {
        // Drop the spare elements: what is left is what the routine could write.
        p.rowind.pop_back();
        p.values.pop_back();
        p.rhs.pop_back();
        p.lower.pop_back();
        p.upper.pop_back();
        p.colcount.pop_back();
        p.cost.pop_back();
        p.colkind.clear();
        p.rownames.clear();
        p.colnames.clear();
        p.names.clear();
        laterfinish(x, p);
    }
    return p;
}

} // namespace detail

// One call of the routine with the given capacities, exactly as a C caller
// makes it: every array has the number of elements that the routine may
// use, and the names room for names of the fixed layout (a free-format
// file with longer names needs the sizing task's room: read(path, size())).
// Negative capacities are passed on; the routine refuses them. The file is
// read once.
inline problem read(const std::string &path, const capacities &cap,
                    double infinity = std::numeric_limits<double>::infinity(), model m = model::peers,
                    format layout = format::automatic, strictness s = strictness::strict) {
    problem p = detail::call(path, cap, detail::namesroom(cap), infinity, m, layout);
    detail::enforce(p, path, s);
    return p;
}

namespace detail {

// read(path, z) with the path to name in an error apart.
inline problem readsized(const std::string &path, const sizing &z, double infinity, strictness s,
                         const std::string &shown) {
    if (!z.ok()) {
        problem p = detail::refuse(z.status, z.message.c_str());
        p.sized = z.called;
        p.infinity = infinity;
        p.line = z.line;
        p.reason = z.reason;
        p.read = z.read;
        p.made = z.made;
        return p;
    }
    problem p = detail::call(path, z.cap, z.namebytes, infinity, z.made, z.asked, z.later);
    p.sized = true;
    p.freeform = z.freeform && p.read == format::fixed;
    enforce(p, shown, s);
    return p;
}

} // namespace detail

// Reads the file at path with the capacities of a sizing of it, z (from
// size(path), its capacities possibly changed by the caller), in the layout
// and the model it was sized for. When the sizing task refused the file,
// its status, message and reason come back, and the routine is not called.
inline problem read(const std::string &path, const sizing &z,
                    double infinity = std::numeric_limits<double>::infinity(),
                    strictness s = strictness::strict) {
    return detail::readsized(path, z, infinity, s, path);
}

// Reads the file at path with capacities from the sizing task: two passes
// over the file, or over its copy for a source that can be read only once
// (readable above).
inline problem read(const std::string &path, double infinity = std::numeric_limits<double>::infinity(),
                    model m = model::peers, format layout = format::automatic,
                    strictness s = strictness::strict) {
    const readable src(path);
    if (src.failure())
        return detail::refuse(-1, src.failure());
    return detail::readsized(src.path(), size(src.path(), layout, m), infinity, s, path);
}

// What write() returned: the routine's status and message (trailing
// blanks removed), or the layer's own (status -1) when the path can't be
// passed.
struct written {
    int32_t status = -1;
    std::string message;

    bool ok() const { return status == 0; }
};

// Writes p (as read() gives it, or built by the caller with the same
// meaning of every array) to the MPS file at path through mpswrite(): in
// fixed columns when every name and number fits them, else free format
// (format::automatic), or in the layout asked for; gzip when the path ends
// in .gz. Its names are written as p holds them (generated R1.., C1.. when
// p has none), its kinds, sense and objective constant (-objrhs) too, so
// that read(path) gives p back. The file is replaced only when the whole of
// it was written.
inline written write(const std::string &path, const problem &p, format layout = format::automatic) {
    written w;
    if (const char *why = detail::badpath(path)) {
        w.message = why;
        return w;
    }
    const std::size_t r = detail::size(p.nrows), c = detail::size(p.ncols);
    if (p.rowind.size() < detail::size(p.nnz) + detail::size(p.nqnz) || p.values.size() < p.rowind.size() ||
        p.rhs.size() < r || p.lower.size() < c + r || p.upper.size() < c + r || p.colcount.size() < c ||
        p.cost.size() < c || (p.nqnz > 0 && p.qcolcount.size() < c)) {
        w.message = "The problem's arrays are shorter than its counts";
        return w;
    }
    detail::pathtext f(path);
    detail::msgtext mt;
    mpsinp_extra x = detail::extra(MPSINP_READ);
    x.path = f.whole.c_str(); // a path of any length
    const bool named = p.rownames.size() == r + 1 && p.colnames.size() == c + 1;
    if (named) {
        x.names = const_cast<char *>(p.names.data());
        x.namecap = static_cast<int64_t>(p.names.size());
        x.namelen = static_cast<int64_t>(p.names.size());
        x.rownames = const_cast<int64_t *>(p.rownames.data());
        x.colnames = const_cast<int64_t *>(p.colnames.data());
        for (int k = 0; k < 6; ++k)
            x.setnames[k] = p.setnames[k];
    }
    if (p.colkind.size() >= c)
        x.colkind = const_cast<int8_t *>(p.colkind.data());
    x.objrhs = p.objrhs;
    x.sense = p.sense;
    x.model = static_cast<int32_t>(p.made); // the peers' model: integer columns between markers
    // The sections the writer does not write: a problem with any is refused.
    x.nqcrows = p.nqcrows;
    x.nsos = p.nsos;
    x.ncones = p.ncones;
    x.nind = p.nind;
    const int32_t lay = static_cast<int32_t>(layout);
    const int32_t one = 0;
    const double zero = 0;
    auto i32 = [&](const std::vector<int32_t> &v) { return v.empty() ? &one : v.data(); };
    auto f64 = [&](const std::vector<double> &v) { return v.empty() ? &zero : v.data(); };
    int32_t status = -1;
    mpswrite(&f.text, &p.nrows, &p.ncols, &p.nnz, &p.nqnz, i32(p.rowind), f64(p.values), f64(p.rhs),
             f64(p.lower), f64(p.upper), i32(p.colcount), i32(p.qcolcount), &p.infinity, f64(p.cost), &lay,
             &status, &mt.text, &x);
    w.status = status;
    w.message = detail::trimmed(mt.chars);
    return w;
}

} // namespace mpsio

#endif // MPSINP_HPP
