// callkit.h - what the caller-side benchmark tools share: a clock, the
// process's memory figures, a caller's arrays, one call of mpsinp, a line
// count, a forked child that reports back, and the two ways a caller chooses
// capacities.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "mpsinp.h"

namespace bench {

inline double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), -1 if absent.
inline int64_t procstatus(const char *key) {
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    std::size_t k = std::strlen(key);
    int64_t kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, k) == 0 && line[k] == ':')
            kb = std::atoll(line + k + 1);
    std::fclose(f);
    return kb < 0 ? -1 : kb * 1024;
}

inline double mib(int64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

struct caps {
    int32_t maxrows = 1, maxcols = 1, maxnz = 1;
};

// The arrays a caller hands to mpsinp, with the lengths the interface gives
// them. "touched": every byte written before the call, as arrays that a
// caller has used before. Otherwise fresh from malloc and never touched, so
// the call itself faults their pages in (for large arrays malloc maps new
// zero pages).
struct arrays {
    int32_t *rowind, *colcount, *qcolcount;
    double *values, *rhs, *lower, *upper, *cost;
    std::vector<std::pair<void *, std::size_t>> blocks;

    arrays(const caps &k, bool touched) {
        std::size_t r = static_cast<std::size_t>(k.maxrows), n = static_cast<std::size_t>(k.maxcols),
                    z = static_cast<std::size_t>(k.maxnz);
        rowind = get<int32_t>(z, touched);
        values = get<double>(z, touched);
        rhs = get<double>(r, touched);
        lower = get<double>(n + r, touched);
        upper = get<double>(n + r, touched);
        colcount = get<int32_t>(n, touched);
        qcolcount = get<int32_t>(n + 1, touched);
        cost = get<double>(n, touched);
    }
    ~arrays() {
        for (auto &b : blocks)
            std::free(b.first);
    }
    arrays(const arrays &) = delete;
    arrays &operator=(const arrays &) = delete;

    // What the arrays for capacities k take.
    static int64_t bytesfor(const caps &k) {
        int64_t r = k.maxrows, n = k.maxcols, z = k.maxnz;
        return 12 * z + 8 * r + 16 * (n + r) + 4 * n + 4 * (n + 1) + 8 * n;
    }
    int64_t bytes() const {
        int64_t s = 0;
        for (auto &b : blocks)
            s += static_cast<int64_t>(b.second);
        return s;
    }

  private:
    template <class T> T *get(std::size_t count, bool touched) {
        std::size_t len = std::max<std::size_t>(count, 1) * sizeof(T);
        void *p = std::malloc(len);
        if (!p) {
            std::fprintf(stderr, "callkit: %zu bytes for the caller's arrays not available\n", len);
            std::exit(1);
        }
        if (touched)
            std::memset(p, 0x55, len); // not 0: malloc + zero-fill may become an untouched calloc
        blocks.emplace_back(p, len);
        return static_cast<T *>(p);
    }
};

// What one call (or one line count) gives back. Plain data: it goes through
// a pipe from a child.
struct outcome {
    double secs = 0;
    int32_t status = -9; // mpsinp's status; -9: nothing ran, -8: the child died
    int32_t nrows = 0, ncols = 0, nnz = 0, nqnz = 0;
    int64_t lines = 0; // the line count, for the floor
    int64_t peak = 0;  // VmHWM of the process that ran it
    char message[MPSINP_TEXTLEN + 1] = {};
};

// The extra of the second reading routine with names and column kinds,
// over arrays written before the call, as arrays in use: room for names of
// 8 characters.
struct morearrays {
    std::vector<char> names;
    std::vector<int64_t> rownames, colnames;
    std::vector<int8_t> colkind;
    mpsinp_extra x{};
    explicit morearrays(const caps &k)
        : names(8 * (static_cast<std::size_t>(k.maxrows) + k.maxcols) + 5 * 255, 'x'),
          rownames(static_cast<std::size_t>(k.maxrows) + 1, 1),
          colnames(static_cast<std::size_t>(k.maxcols) + 1, 1),
          colkind(static_cast<std::size_t>(k.maxcols), 1) {
        x.size = sizeof x;
        x.task = MPSINP_READ;
        x.names = names.data();
        x.namecap = static_cast<int64_t>(names.size());
        x.rownames = rownames.data();
        x.colnames = colnames.data();
        x.colkind = colkind.data();
    }
};

// One timed call of mpsinp on path, or with the extra x of the second
// reading routine; the clock covers the call alone.
inline outcome call(const char *path, const caps &k, arrays &a, mpsinp_extra *x = nullptr) {
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path, std::min(std::strlen(path), sizeof fname));
    std::memset(msg, ' ', sizeof msg);
    mpsinp_text tf{fname, MPSINP_TEXTLEN}, tm{msg, MPSINP_TEXTLEN};
    int32_t nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0, status = 0;
    double inf = 1e30;
    outcome o;
    double t0 = now();
    if (x)
        mpsinpx(&tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind, a.values, a.rhs, a.lower, a.upper,
                a.colcount, a.qcolcount, &inf, &k.maxrows, &k.maxcols, &k.maxnz, a.cost, &status, &tm, x);
    else
        mpsinp(&tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind, a.values, a.rhs, a.lower, a.upper,
               a.colcount, a.qcolcount, &inf, &k.maxrows, &k.maxcols, &k.maxnz, a.cost, &status, &tm);
    o.secs = now() - t0;
    o.status = status;
    o.nrows = nrows;
    o.ncols = ncols;
    o.nnz = nnz;
    o.nqnz = nqnz;
    std::size_t len = sizeof msg;
    while (len > 0 && msg[len - 1] == ' ')
        --len;
    std::memcpy(o.message, msg, len);
    return o;
}

// The floor: read the file through a 64 KiB buffer, as large as the reader's,
// and count its line feeds with memchr. A last line without a line feed
// counts as a line too.
inline outcome linecount(const char *path) {
    outcome o;
    double t0 = now();
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        return o;
    }
    std::vector<char> buf(1 << 16);
    int64_t lines = 0;
    char last = '\n';
    for (;;) {
        ssize_t got = read(fd, buf.data(), buf.size());
        if (got <= 0)
            break;
        const char *p = buf.data(), *end = p + got;
        while ((p = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        last = end[-1];
    }
    close(fd);
    o.secs = now() - t0;
    o.lines = lines + (last != '\n');
    o.status = 0;
    return o;
}

// Runs f() in a forked child and returns the outcome it sends back, with the
// child's VmHWM in peak. cpu >= 0 pins the child to that processor.
template <class F> outcome inchild(F f, int cpu = -1) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(fds[0]);
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        outcome o = f();
        o.peak = procstatus("VmHWM");
        ssize_t w = write(fds[1], &o, sizeof o);
        _exit(w == static_cast<ssize_t>(sizeof o) ? 0 : 1);
    }
    close(fds[1]);
    outcome o;
    ssize_t got = read(fds[0], &o, sizeof o);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (got != static_cast<ssize_t>(sizeof o) || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        o = outcome{};
        o.status = -8;
    }
    return o;
}

inline int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX - 2)); }

// Capacities of a caller that knows only the file's line count: every line
// might be a row, a column or two entries.
inline caps fromlines(int64_t lines) { return caps{clamp32(lines), clamp32(lines), clamp32(2 * lines + 2)}; }

// Capacities exact for the file: a call with the line-count capacities gives
// the counts, and a second call checks that they suffice (an entry stored at
// position maxnz by the quadratic section ends the call, so a file with
// quadratic entries needs one position to spare). Both calls run in
// children, so this process's memory is untouched. Returns false, with the
// line-count capacities in exact, when the file is not read.
inline bool exactcaps(const char *path, const caps &lines, caps &exact, outcome &probe) {
    exact = lines;
    probe = inchild([&] {
        arrays a(lines, false);
        return call(path, lines, a);
    });
    if (probe.status != 0)
        return false;
    caps k{clamp32(probe.nrows), clamp32(probe.ncols),
           clamp32(int64_t{probe.nnz} + probe.nqnz + (probe.nqnz > 0 ? 1 : 0))};
    outcome check = inchild([&] {
        arrays a(k, false);
        return call(path, k, a);
    });
    if (check.status != 0 || check.nnz != probe.nnz || check.nqnz != probe.nqnz)
        return false;
    exact = k;
    return true;
}

// Best and median of a set of times.
struct spread {
    double best = 0, median = 0;
    int n = 0;
};

inline spread summarize(std::vector<double> t) {
    spread s;
    s.n = static_cast<int>(t.size());
    if (t.empty())
        return s;
    std::sort(t.begin(), t.end());
    std::size_t h = t.size() / 2;
    s.best = t.front();
    s.median = t.size() % 2 ? t[h] : 0.5 * (t[h - 1] + t[h]);
    return s;
}

} // namespace bench
