// mpsinp.hpp - a C++ layer over the C routines mpsinp() and mpssize() of
// libmpsinp: inline code in this header, linked with -lmpsinp.
//
//     mpsio::problem p = mpsio::read("afiro.mps");
//     if (!p.ok()) { std::cerr << p.message << '\n'; return 1; }
//     if (p.warning()) std::cerr << "warning: " << p.message << '\n';
//     if (p.freeform) std::cerr << "warning: " << mpsio::freeformwarning << '\n';
//     // p.rowind, p.values, p.colcount, p.cost, p.lower, p.upper ...
//
// read(path) chooses the capacities itself: the library's sizing routine
// mpssize() reads the file first, through the same record reader as
// mpsinp(), and gives capacities with which the call cannot fail for lack
// of room (rows and columns exactly, entries as the records hold them).
// That is one pass over the file more. When the sizing routine refuses the
// file (it can't be opened, it is no MPS file, storage), read() hands back
// its status and message, as from a failed call, and mpsinp() is not
// called. The sizing pass also says whether the file looks like free-format
// MPS, which this library does not read: problem::freeform is then true,
// whatever the call returned.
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
// read() hands back what the call returned: status, message (trailing
// blanks removed) and counts unchanged, the arrays cut to the lengths that
// the counts give when status is 0 and left at their capacities otherwise.
// The layer throws nothing: a path that can't be passed or arrays that
// can't be allocated come back as a problem with called and sized false,
// status -1 (-2 for memory) and a message of the layer's own.
//
// Indexing: the arrays are std::vectors indexed from 0, but the numbers they
// hold are the routine's: row and column numbers count from 1.
//
// The routines keep all their working storage within one call, so read()
// may run on several threads at once.
#ifndef MPSINP_HPP
#define MPSINP_HPP

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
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

// The text of the free-format warning, as mpsread prints it.
inline constexpr const char *freeformwarning =
    "this file looks like free-format MPS; this reader reads fixed columns only";

// What the sizing routine mpssize() returned.
struct sizing {
    bool called = false;   // mpssize() ran; false: the layer refused (see message)
    int32_t status = -1;   // 0 capacities found, -1 file or contents, -2 memory
    std::string message;   // the routine's message without trailing blanks
    capacities cap;        // with status 0: capacities with which mpsinp() has room
    bool freeform = false; // with status 0: the file looks like free-format MPS

    bool ok() const { return status == 0; }
};

// Everything that one call returned.
struct problem {
    // mpsinp() ran and status and message are its own. When it did not:
    // with sized true the sizing routine refused the file, and status and
    // message are mpssize()'s (the counts are then 0 and the arrays empty);
    // with sized false the layer refused (see message).
    bool called = false;
    int32_t status = -1;   // 0 success, -1 file/content/capacity, -2 memory
    std::string message;   // the routine's message without trailing blanks
    double infinity = 0;   // the value passed for an infinite bound
    capacities cap;        // what the routine was given
    bool sized = false;    // mpssize() ran: the capacities come from it (a pass more)
    bool freeform = false; // mpssize() found that the file looks like
                           // free-format MPS, which is not read as such: the
                           // arrays hold what fixed columns give (often
                           // nonsense, possibly with status 0). Never set
                           // when the capacities were given.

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

inline problem refuse(int32_t status, const char *text) {
    problem p;
    p.status = status;
    p.message = text;
    return p;
}

inline std::size_t size(int32_t v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

// The layer's reason to refuse a path, or nullptr.
inline const char *badpath(const std::string &path) {
    if (path.size() > MPSINP_TEXTLEN)
        return "Path longer than 99 characters";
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

// The path as a text argument: 99 characters, blank-padded.
struct pathtext {
    char chars[MPSINP_TEXTLEN];
    mpsinp_text text = {chars, MPSINP_TEXTLEN};

    explicit pathtext(const std::string &path) {
        std::memset(chars, ' ', sizeof chars);
        std::memcpy(chars, path.data(), path.size());
    }
};

// A message text without its trailing blanks.
inline std::string trimmed(const char *msg) {
    std::size_t n = MPSINP_TEXTLEN;
    while (n > 0 && msg[n - 1] == ' ')
        --n;
    return std::string(msg, n);
}

} // namespace detail

// A file that can be read twice, sized and then read: the path itself, or,
// for a source that can be read only once (on POSIX systems: a FIFO or
// pipe, a character device such as a terminal, or a socket, as fstat tells
// them), a temporary copy of all it gives, made once by the constructor and
// removed by the destructor. The copy is written to $TMPDIR (/tmp when that
// is unset or too long for a 99-character path), so its disk grows with the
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
        if (name.size() > MPSINP_TEXTLEN)
            name = "/tmp/mpsinp-XXXXXX";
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

// One call of the sizing routine on the file at path.
inline sizing size(const std::string &path) {
    sizing z;
    if (const char *why = detail::badpath(path)) {
        z.message = why;
        return z;
    }
    detail::pathtext f(path);
    char msg[MPSINP_TEXTLEN];
    std::memset(msg, ' ', sizeof msg);
    mpsinp_text mt = {msg, MPSINP_TEXTLEN};
    int32_t r = 0, c = 0, nz = 0, freeform = 0, status = -1;
    mpssize(&f.text, &r, &c, &nz, &freeform, &status, &mt);
    z.called = true;
    z.status = status;
    z.message = detail::trimmed(msg);
    if (status == 0) {
        z.cap = capacities{r, c, nz};
        z.freeform = freeform != 0;
    }
    return z;
}

// One call of the routine with the given capacities, exactly as a C caller
// makes it: every array has the number of elements that the routine may
// use. Negative capacities are passed on; the routine refuses them. The file
// is read once.
inline problem read(const std::string &path, const capacities &cap,
                    double infinity = std::numeric_limits<double>::infinity()) {
    if (const char *why = detail::badpath(path))
        return detail::refuse(-1, why);
    problem p;
    p.infinity = infinity;
    p.cap = cap;
    try {
        const std::size_t mr = detail::size(cap.maxrows), mc = detail::size(cap.maxcols),
                          mz = detail::size(cap.maxnz);
        // One spare element each keeps data() valid for a capacity of 0.
        detail::fresh(p.rowind, mz + 1);
        detail::fresh(p.values, mz + 1);
        detail::fresh(p.rhs, mr + 1);
        detail::fresh(p.lower, mc + mr + 1);
        detail::fresh(p.upper, mc + mr + 1);
        detail::fresh(p.colcount, mc + 1);
        detail::fresh(p.qcolcount, mc + 1);
        detail::fresh(p.cost, mc + 1);
    } catch (const std::bad_alloc &) {
        return detail::refuse(-2, "Arrays for the capacities could not be allocated");
    }
    detail::pathtext f(path);
    char msg[MPSINP_TEXTLEN];
    std::memset(msg, ' ', sizeof msg);
    mpsinp_text mt = {msg, MPSINP_TEXTLEN};
    int32_t status = 0;
    mpsinp(&f.text, &p.nrows, &p.ncols, &p.nnz, &p.nqcols, &p.nqnz, p.rowind.data(), p.values.data(),
           p.rhs.data(), p.lower.data(), p.upper.data(), p.colcount.data(), p.qcolcount.data(), &infinity,
           &cap.maxrows, &cap.maxcols, &cap.maxnz, p.cost.data(), &status, &mt);
    p.called = true;
    p.status = status;
    p.message = detail::trimmed(msg);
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

// Reads the file at path with the capacities of a sizing of it, z (from
// size(path), its capacities possibly changed by the caller). When the
// sizing routine refused the file, its status and message come back, and
// mpsinp() is not called.
inline problem read(const std::string &path, const sizing &z,
                    double infinity = std::numeric_limits<double>::infinity()) {
    if (!z.ok()) {
        problem p = detail::refuse(z.status, z.message.c_str());
        p.sized = z.called;
        p.infinity = infinity;
        return p;
    }
    problem p = read(path, z.cap, infinity);
    p.sized = true;
    p.freeform = z.freeform;
    return p;
}

// Reads the file at path with capacities from the sizing routine: two
// passes over the file, or over its copy for a source that can be read
// only once (readable above).
inline problem read(const std::string &path, double infinity = std::numeric_limits<double>::infinity()) {
    const readable src(path);
    if (src.failure())
        return detail::refuse(-1, src.failure());
    return read(src.path(), size(src.path()), infinity);
}

} // namespace mpsio

#endif // MPSINP_HPP
