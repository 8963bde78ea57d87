// mpsinp.hpp - a header-only C++ layer over the C routine mpsinp().
//
//     mpsio::problem p = mpsio::read("afiro.mps");
//     if (!p.ok()) { std::cerr << p.message << '\n'; return 1; }
//     if (p.warning()) std::cerr << "warning: " << p.message << '\n';
//     // p.rowind, p.values, p.colcount, p.cost, p.lower, p.upper ...
//
// read() chooses the capacities itself. A first pass over the file counts
// the records of each section the way the routine will see them:
//
//   maxrows = ROWS records                      (at most one row each)
//   maxcols = COLUMNS records + F rows          (one new column each)
//   maxnz   = 2 COLUMNS records + 2 F rows      (two entries per record,
//             + 2 QUADOBJ records + 1            an F row adds a matrix
//                                                and a diagonal entry)
//
// The +1 is the one position that the quadratic section and the F-row step
// never fill: both stop when the next entry would need position maxnz.
// These are upper bounds, so read() never ends in a capacity message, and
// they stay close to the size of the problem.
//
// read() then calls mpsinp() once and hands back what it returned: status,
// message (trailing blanks removed) and counts unchanged, the arrays cut to
// the lengths that the counts give when status is 0 and left at their
// capacities otherwise. The layer throws nothing: a path that can't be
// passed, capacities beyond 32 bits, or arrays that can't be allocated come
// back as a problem with called == false, status -1 (-2 for memory) and a
// message of the layer's own.
//
// Indexing: the arrays are std::vectors indexed from 0, but the numbers they
// hold are the routine's: row and column numbers count from 1.
//
// The routine keeps all its working storage within one call, so read() may
// run on several threads at once.
#ifndef MPSINP_HPP
#define MPSINP_HPP

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "mpsinp.h"

namespace mpsio {

// What the first pass found: records per section, F rows among the rows.
struct counts {
    bool opened = false;  // the file could be read
    int64_t rowrecs = 0;  // records of the ROWS section, the objective's included
    int64_t frows = 0;    // of which rows of type F
    int64_t colrecs = 0;  // records of the COLUMNS section
    int64_t quadrecs = 0; // records of the QUADOBJ section
};

// Capacities passed to the routine.
struct capacities {
    int32_t maxrows = 0;
    int32_t maxcols = 0;
    int32_t maxnz = 0;
};

// Everything that one call returned.
struct problem {
    bool called = false; // mpsinp() ran; false: the layer refused (see message)
    int32_t status = -1; // 0 success, -1 file/content/capacity, -2 memory
    std::string message; // the routine's message without trailing blanks
    double infinity = 0; // the value passed for an infinite bound
    capacities cap;      // what the routine was given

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

    bool ok() const { return status == 0; }
    // Status 0 with a non-blank message: a quadratic record was skipped.
    bool warning() const { return status == 0 && !message.empty(); }
};

namespace detail {

// The first 64 characters of a line, as the routine's record reader keeps
// them, and the line's full length.
struct lineinfo {
    char text[64];
    std::size_t len = 0;

    char at(std::size_t k) const { return k < len && k < sizeof text ? text[k] : ' '; }
    bool blank() const {
        for (std::size_t k = 0; k < len && k < sizeof text; ++k)
            if (text[k] != ' ')
                return false;
        return true;
    }
};

inline bool starts(const lineinfo &l, const char *code) {
    return l.at(0) == code[0] && l.at(1) == code[1] && l.at(2) == code[2];
}

// State of the first pass: the routine's section order.
// RHS, RANGES and BOUNDS add no rows, columns or entries, and whichever of
// them comes last ends at END or QUA: one state stands for the three.
enum class section { name, header, rows, columns, rhs, quad, done };

inline void take(counts &n, section &s, const lineinfo &l) {
    if (s == section::name) {
        // Lines with "*" in columns 1-4 are comments until the NAME record.
        if (l.at(0) != '*' && l.at(1) != '*' && l.at(2) != '*' && l.at(3) != '*')
            s = starts(l, "NAM") && l.at(3) == 'E' ? section::header : section::done;
        return;
    }
    // Comment lines ("*" in columns 1-3) and blank lines are no records.
    if (l.at(0) == '*' || l.at(1) == '*' || l.at(2) == '*' || l.blank())
        return;
    switch (s) {
    case section::header: s = starts(l, "ROW") ? section::rows : section::done; break;
    case section::rows:
        if (starts(l, "COL"))
            s = section::columns;
        else {
            ++n.rowrecs;
            n.frows += starts(l, " F ") || starts(l, "  F");
        }
        break;
    case section::columns:
        if (starts(l, "RHS"))
            s = section::rhs;
        else
            ++n.colrecs;
        break;
    case section::rhs:
        if (starts(l, "QUA"))
            s = section::quad;
        else if (starts(l, "END"))
            s = section::done;
        break;
    case section::quad:
        if (starts(l, "END"))
            s = section::done;
        else
            ++n.quadrecs;
        break;
    case section::name:
    case section::done: break;
    }
}

// The path as the routine will open it: leading and trailing blanks removed.
inline std::string trimmed(const std::string &path) {
    std::size_t b = path.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return path.substr(b, path.find_last_not_of(' ') - b + 1);
}

inline int32_t clamp32(int64_t v) {
    return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(v < 1 ? 1 : v);
}

} // namespace detail

// Counts the records per section of the file at path. Lines end at a line
// feed (a carriage return before it dropped) and the file at a Ctrl-Z, as
// the routine reads them.
inline counts count(const std::string &path) {
    counts n;
    std::string p = detail::trimmed(path);
    std::FILE *f = p.empty() ? nullptr : std::fopen(p.c_str(), "rb");
    if (!f)
        return n;
    detail::section s = detail::section::name;
    detail::lineinfo l;
    static const std::size_t bufsize = 1 << 16;
    std::vector<char> buf(bufsize);
    std::size_t got;
    bool end = false; // a Ctrl-Z was met
    while (!end && s != detail::section::done && (got = std::fread(buf.data(), 1, bufsize, f)) > 0) {
        for (std::size_t i = 0; i < got && !end; ++i) {
            char ch = buf[i];
            if (ch == '\n') {
                // A carriage return directly before the line feed is dropped.
                // (Past column 64 it would change nothing.)
                if (l.len > 0 && l.len <= sizeof l.text && l.text[l.len - 1] == '\r')
                    --l.len;
                detail::take(n, s, l);
                l.len = 0;
            } else if (ch == 26) {
                // Ctrl-Z: the file ends, after the line it interrupts.
                if (l.len > 0)
                    detail::take(n, s, l);
                l.len = 0;
                end = true;
            } else {
                if (l.len < sizeof l.text)
                    l.text[l.len] = ch;
                ++l.len;
            }
        }
    }
    if (l.len > 0)
        detail::take(n, s, l); // a last line without a line feed
    n.opened = !std::ferror(f);
    std::fclose(f);
    return n;
}

// Capacities that fit every file with these counts (see the top of this
// file). Each is at least 1; a value beyond 32 bits is cut to INT32_MAX, and
// fits() then says false.
inline capacities choose(const counts &n) {
    capacities c;
    c.maxrows = detail::clamp32(n.rowrecs);
    c.maxcols = detail::clamp32(n.colrecs + n.frows);
    c.maxnz = detail::clamp32(2 * n.colrecs + 2 * n.frows + 2 * n.quadrecs + 1);
    return c;
}

inline bool fits(const counts &n) {
    // maxcols + maxrows and maxcols + 1 must stay within 32 bits too.
    const int64_t lim = std::numeric_limits<int32_t>::max() / 2;
    return n.rowrecs < lim && n.colrecs + n.frows < lim &&
           2 * n.colrecs + 2 * n.frows + 2 * n.quadrecs + 1 < lim;
}

namespace detail {

inline problem refuse(int32_t status, const char *text) {
    problem p;
    p.status = status;
    p.message = text;
    return p;
}

inline std::size_t size(int32_t v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

} // namespace detail

// One call of the routine with the given capacities, exactly as a C caller
// makes it: every array has the number of elements that the routine may
// use. Negative capacities are passed on; the routine refuses them.
inline problem read(const std::string &path, const capacities &cap,
                    double infinity = std::numeric_limits<double>::infinity()) {
    if (path.size() > MPSINP_TEXTLEN)
        return detail::refuse(-1, "Path longer than 99 characters");
    if (path.find('\0') != std::string::npos)
        return detail::refuse(-1, "Path holds a NUL character");
    problem p;
    p.infinity = infinity;
    p.cap = cap;
    try {
        const std::size_t mr = detail::size(cap.maxrows), mc = detail::size(cap.maxcols),
                          mz = detail::size(cap.maxnz);
        // One spare element each keeps data() valid for a capacity of 0.
        p.rowind.resize(mz + 1);
        p.values.resize(mz + 1);
        p.rhs.resize(mr + 1);
        p.lower.resize(mc + mr + 1);
        p.upper.resize(mc + mr + 1);
        p.colcount.resize(mc + 1);
        p.qcolcount.resize(mc + 1);
        p.cost.resize(mc + 1);
    } catch (const std::bad_alloc &) {
        return detail::refuse(-2, "Arrays for the capacities could not be allocated");
    }
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path.data(), path.size());
    std::memset(msg, ' ', sizeof msg);
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    int32_t status = 0;
    mpsinp(&ft, &p.nrows, &p.ncols, &p.nnz, &p.nqcols, &p.nqnz, p.rowind.data(), p.values.data(),
           p.rhs.data(), p.lower.data(), p.upper.data(), p.colcount.data(), p.qcolcount.data(), &infinity,
           &cap.maxrows, &cap.maxcols, &cap.maxnz, p.cost.data(), &status, &mt);
    p.called = true;
    p.status = status;
    std::size_t mlen = sizeof msg;
    while (mlen > 0 && msg[mlen - 1] == ' ')
        --mlen;
    p.message.assign(msg, mlen);
    if (status == 0) {
        const std::size_t r = detail::size(p.nrows), c = detail::size(p.ncols);
        p.rowind.resize(detail::size(p.nnz) + detail::size(p.nqnz));
        p.values.resize(p.rowind.size());
        p.rhs.resize(r);
        p.lower.resize(c + r);
        p.upper.resize(c + r);
        p.colcount.resize(c);
        p.qcolcount.resize(c + 1);
        p.cost.resize(c);
    } else {
        // Drop the spare elements: what is left is what the routine could write.
        p.rowind.pop_back();
        p.values.pop_back();
        p.rhs.pop_back();
        p.lower.pop_back();
        p.upper.pop_back();
        p.colcount.pop_back();
        p.cost.pop_back();
    }
    return p;
}

// Reads the file at path with capacities chosen from a first pass.
inline problem read(const std::string &path, double infinity = std::numeric_limits<double>::infinity()) {
    if (path.size() > MPSINP_TEXTLEN)
        return detail::refuse(-1, "Path longer than 99 characters");
    counts n = count(path);
    if (!fits(n))
        return detail::refuse(-1, "Problem too large for 32-bit capacities");
    // A file that can't be read gets capacities of 1: the routine itself
    // then reports it.
    return read(path, choose(n), infinity);
}

} // namespace mpsio

#endif // MPSINP_HPP
