// mpsbench.cpp - reads one MPS file with mpsinp and, in the same run, with
// the peers that were found at build time, and a memchr line count as the
// floor.
//
//   mpsbench FILE [--runs N] [--peer-runs M] [--only a,b,...] [--cpu K] [--format F] [--model M]
//
// With --format F (fixed, free or auto) the mpsinp runs are calls of the
// second reading routine in that layout, with names and column kinds; with
// --model M (routine or peers) in that model (the fixed layout unless
// --format says otherwise).
//
// Every read runs in a forked child of its own, so each reader's peak memory
// is its own: the child reports the wall time of the read alone and its
// VmHWM, from which the high-water mark of an idle child is subtracted. The
// file is read once before anything is timed, so it sits in the page cache.
//
// mpsinp gets capacities exact for the file: an untimed scan counts the
// records of each section, an untimed call with those upper bounds gives the
// true counts, and the timed calls use them. The caller's arrays are reserved
// and touched before the clock starts, as a caller's arrays exist before its
// call; the ten scratch tables are reserved inside the call and are timed.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <vector>

#include "callkit.h"
#include "mpsinp.h"

#ifdef MPSBENCH_GLPK
#include <glpk.h>
#endif
#ifdef MPSBENCH_COIN
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>
#endif

namespace {

using bench::now;

// Peak resident set of this process in bytes (VmHWM).
int64_t peakrss() { return bench::procstatus("VmHWM"); }

// Upper bounds for the capacities from one pass over the file: records per
// section, by the first three characters of the header lines.
struct counts {
    int64_t bytes = 0, rows = 0, cols = 0, quad = 0, lines = 0;
};

counts scan(const char *path) {
    counts c;
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        std::exit(1);
    }
    std::vector<char> buf(1 << 20);
    bool atstart = true;
    char first[3] = {0, 0, 0};
    int have = 0;
    enum { none, rows, cols, quad } sec = none;
    auto endline = [&]() {
        if (have == 0)
            return;
        if (first[0] != ' ' && first[0] != '*' && first[0] != '\t') {
            auto is = [&](const char *k) { return have == 3 && std::memcmp(first, k, 3) == 0; };
            sec = is("ROW") ? rows : is("COL") ? cols : is("QUA") ? quad : none;
        } else if (first[0] != '*') {
            if (sec == rows)
                ++c.rows;
            else if (sec == cols)
                ++c.cols;
            else if (sec == quad)
                ++c.quad;
        }
    };
    for (;;) {
        ssize_t got = read(fd, buf.data(), buf.size());
        if (got <= 0)
            break;
        c.bytes += got;
        for (ssize_t k = 0; k < got; ++k) {
            char ch = buf[static_cast<std::size_t>(k)];
            if (ch == '\n') {
                endline();
                ++c.lines;
                have = 0;
                atstart = true;
                continue;
            }
            if (atstart && have < 3)
                first[have++] = ch;
            if (have == 3)
                atstart = false;
        }
    }
    endline();
    close(fd);
    return c;
}

struct caps {
    int32_t maxrows, maxcols, maxnz;
};

// What one child reports back.
struct result {
    double secs = 0;
    int64_t peak = 0;
    int32_t ok = 0; // 1 when the reader accepted the file
    int32_t nrows = 0, ncols = 0, nnz = 0, nqnz = 0;
};

// The caller's arrays for one mpsinp call.
struct arrays {
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
    explicit arrays(const caps &k)
        : rowind(static_cast<std::size_t>(k.maxnz) + 1), colcount(static_cast<std::size_t>(k.maxcols) + 1),
          qcolcount(static_cast<std::size_t>(k.maxcols) + 2), values(static_cast<std::size_t>(k.maxnz) + 1),
          rhs(static_cast<std::size_t>(k.maxrows) + 1),
          lower(static_cast<std::size_t>(k.maxcols) + static_cast<std::size_t>(k.maxrows) + 1),
          upper(static_cast<std::size_t>(k.maxcols) + static_cast<std::size_t>(k.maxrows) + 1),
          cost(static_cast<std::size_t>(k.maxcols) + 1) {}
    static int64_t bytes(const caps &k) {
        int64_t r = k.maxrows, n = k.maxcols, z = k.maxnz;
        return 12 * z + 4 * n + 4 * (n + 1) + 8 * r + 16 * (n + r) + 8 * n;
    }
};

// Bytes of the ten scratch tables for these capacities.
int64_t tablebytes(const caps &k) {
    int64_t r = k.maxrows, n = k.maxcols;
    return 4 * (2 * r + 2 * n + r + n + r + n + std::max(r, n) + (n + 1) + r) + 8 * r;
}

// --format: -1 for mpsinp itself, else the layout given to the second
// reading routine, which then also gives names (namecap bytes) and kinds.
int32_t format = -1;
int32_t model = MPSINP_MODEL_ROUTINE; // --model routine|peers: the second routine's model
int64_t namecap = 0;

result runmpsinp(const char *path, const caps &k) {
    arrays a(k); // vectors are zero-filled: every page is touched
    std::vector<char> names(format >= 0 ? static_cast<std::size_t>(namecap) : 0);
    std::vector<int64_t> rownames(format >= 0 ? static_cast<std::size_t>(k.maxrows) + 1 : 0),
        colnames(format >= 0 ? static_cast<std::size_t>(k.maxcols) + 1 : 0);
    std::vector<int8_t> colkind(format >= 0 ? static_cast<std::size_t>(k.maxcols) : 0);
    mpsinp_extra x{};
    x.size = sizeof x;
    x.format = format;
    x.model = model;
    x.names = names.data();
    x.namecap = namecap;
    x.rownames = rownames.data();
    x.colnames = colnames.data();
    x.colkind = colkind.data();
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path, std::min(std::strlen(path), sizeof fname));
    mpsinp_text tf{fname, MPSINP_TEXTLEN}, tm{msg, MPSINP_TEXTLEN};
    int32_t nrows, ncols, nnz = 0, nqcols, nqnz, status = 0;
    double inf = 1e30;
    double t0 = now();
    if (format < 0)
        mpsinp(&tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind.data(), a.values.data(), a.rhs.data(),
               a.lower.data(), a.upper.data(), a.colcount.data(), a.qcolcount.data(), &inf, &k.maxrows,
               &k.maxcols, &k.maxnz, a.cost.data(), &status, &tm);
    else
        mpsinpx(&tf, &nrows, &ncols, &nnz, &nqcols, &nqnz, a.rowind.data(), a.values.data(), a.rhs.data(),
                a.lower.data(), a.upper.data(), a.colcount.data(), a.qcolcount.data(), &inf, &k.maxrows,
                &k.maxcols, &k.maxnz, a.cost.data(), &status, &tm, &x);
    result r;
    r.secs = now() - t0;
    r.ok = status == 0;
    if (status != 0)
        std::fprintf(stderr, "mpsinp: status %d: %.99s\n", status, msg);
    r.nrows = nrows;
    r.ncols = ncols;
    r.nnz = nnz;
    r.nqnz = nqnz;
    return r;
}

result runfloor(const char *path) {
    bench::outcome o = bench::linecount(path); // read + memchr, a 64 KiB buffer as the reader's
    result r;
    r.secs = o.secs;
    r.ok = o.lines > 0;
    r.nrows = static_cast<int32_t>(o.lines);
    return r;
}

#ifdef MPSBENCH_GLPK
result runglpk(const char *path) {
    glp_term_out(GLP_OFF);
    glp_prob *p = glp_create_prob();
    double t0 = now();
    int e = glp_read_mps(p, GLP_MPS_DECK, nullptr, path);
    result r;
    r.secs = now() - t0;
    r.ok = e == 0;
    r.nrows = glp_get_num_rows(p);
    r.ncols = glp_get_num_cols(p);
    r.nnz = glp_get_num_nz(p);
    return r; // the child exits without freeing
}
#endif

#ifdef MPSBENCH_COIN
result runcoin(const char *path) {
    CoinMpsIO m;
    m.messageHandler()->setLogLevel(0);
    double t0 = now();
    int e = m.readMps(path, "");
    result r;
    r.secs = now() - t0;
    r.ok = e == 0;
    r.nrows = m.getNumRows();
    r.ncols = m.getNumCols();
    r.nnz = static_cast<int32_t>(m.getNumElements());
    return r;
}
#endif

enum reader { rmpsinp, rglpk, rcoin, rfloor, ridle };

int cpu = -1; // the processor the children run on, -1 for any

// Runs one read in a child and returns what it reported.
result inchild(reader which, const char *path, const caps &k) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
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
        result r;
        switch (which) {
        case rmpsinp: r = runmpsinp(path, k); break;
#ifdef MPSBENCH_GLPK
        case rglpk: r = runglpk(path); break;
#endif
#ifdef MPSBENCH_COIN
        case rcoin: r = runcoin(path); break;
#endif
        case rfloor: r = runfloor(path); break;
        default: r.ok = 1; break;
        }
        r.peak = peakrss();
        ssize_t w = write(fds[1], &r, sizeof r);
        _exit(w == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    result r;
    ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        r = result{};
        r.ok = -1; // the child died
    }
    return r;
}

struct summary {
    const char *name;
    bool ran = false;
    double median = 0, best = 0;
    int64_t peak = 0;
    result last;
};

summary measure(const char *name, reader which, const char *path, const caps &k, int runs, int64_t base) {
    summary s;
    s.name = name;
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        result r = inchild(which, path, k);
        s.last = r;
        if (r.ok != 1)
            break;
        t.push_back(r.secs);
        s.peak = std::max(s.peak, r.peak - base);
    }
    s.ran = !t.empty() && s.last.ok == 1;
    if (s.ran) {
        std::sort(t.begin(), t.end());
        s.median = t.size() % 2 ? t[t.size() / 2] : 0.5 * (t[t.size() / 2 - 1] + t[t.size() / 2]);
        s.best = t.front();
    }
    return s;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: mpsbench FILE [--runs N] [--peer-runs M] [--only mpsinp,glpk,coin,floor] [--cpu K]\n"
                 "                [--format fixed|free|auto] [--model routine|peers]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        usage();
    const char *path = argv[1];
    int runs = 5, peerruns = -1;
    std::string only = "mpsinp,glpk,coin,floor";
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            usage();
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--peer-runs")
            peerruns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only")
            only = argv[++i];
        else if (a == "--cpu")
            cpu = std::atoi(argv[++i]);
        else if (a == "--model") {
            const std::string m = argv[++i];
            model = m == "peers" ? MPSINP_MODEL_PEERS : m == "routine" ? MPSINP_MODEL_ROUTINE : -1;
            if (model < 0)
                usage();
            if (format < 0)
                format = MPSINP_FIXED;
        } else if (a == "--format") {
            const std::string f = argv[++i];
            format = f == "fixed" ? MPSINP_FIXED : f == "free" ? MPSINP_FREE : f == "auto" ? MPSINP_AUTO : -2;
            if (format == -2)
                usage();
        } else
            usage();
    }
    if (peerruns < 0)
        peerruns = runs;
    auto wanted = [&](const char *n) {
        std::size_t len = std::strlen(n);
        for (std::size_t at = 0; at <= only.size();) {
            std::size_t comma = only.find(',', at);
            std::size_t end = comma == std::string::npos ? only.size() : comma;
            if (end - at == len && only.compare(at, len, n) == 0)
                return true;
            at = end + 1;
        }
        return false;
    };

    // Untimed: the scan warms the page cache and bounds the capacities.
    counts c = scan(path);
    namecap = c.bytes + 5 * 255; // no file has more bytes of names than bytes
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, 1), INT32_MAX - 2));
    };
    caps rough{clamp(c.rows), clamp(c.cols + c.rows), clamp(2 * c.cols + 2 * c.quad + c.rows)};
    result probe = inchild(rmpsinp, path, rough);
    if (probe.ok != 1) {
        std::fprintf(stderr, "mpsbench: mpsinp does not accept %s\n", path);
        return 1;
    }
    // An entry stored at position maxnz by the quadratic section ends the
    // call, so a file with that section needs one position to spare.
    caps exact{std::max(probe.nrows, 1), std::max(probe.ncols, 1),
               std::max(probe.nnz + probe.nqnz + (c.quad > 0 ? 1 : 0), 1)};
    result check = inchild(rmpsinp, path, exact);
    if (check.ok != 1 || check.nnz != probe.nnz || check.nqnz != probe.nqnz) {
        std::fprintf(stderr, "mpsbench: exact capacities fail; using the scanned bounds\n");
        exact = rough;
    }
    int64_t base = inchild(ridle, path, exact).peak;

    double mb = static_cast<double>(c.bytes) / 1e6;
    std::printf("file %s: %.1f MB, %lld lines; rows %d, columns %d, entries %d + quadratic %d\n", path, mb,
                static_cast<long long>(c.lines), probe.nrows, probe.ncols, probe.nnz, probe.nqnz);
    std::printf("capacities: maxrows %d, maxcols %d, maxnz %d\n", exact.maxrows, exact.maxcols, exact.maxnz);

    std::vector<summary> all;
    if (wanted("mpsinp"))
        all.push_back(measure("mpsinp", rmpsinp, path, exact, runs, base));
#ifdef MPSBENCH_COIN
    if (wanted("coin"))
        all.push_back(measure("CoinMpsIO::readMps", rcoin, path, exact, peerruns, base));
#endif
#ifdef MPSBENCH_GLPK
    if (wanted("glpk"))
        all.push_back(measure("glp_read_mps (deck)", rglpk, path, exact, peerruns, base));
#endif
    if (wanted("floor"))
        all.push_back(measure("floor: memchr lines", rfloor, path, exact, runs, base));

    double ref = 0;
    for (const summary &s : all)
        if (std::strcmp(s.name, "mpsinp") == 0 && s.ran)
            ref = s.median;

    std::printf("\n%-22s %10s %10s %10s %12s %12s\n", "reader", "median s", "best s", "MB/s", "peak MiB",
                "x mpsinp");
    for (const summary &s : all) {
        if (!s.ran) {
            std::printf("%-22s %10s   (%s)\n", s.name, "-",
                        s.last.ok == -1 ? "crashed" : "rejected the file");
            continue;
        }
        char ratio[32] = "";
        if (ref > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", s.median / ref);
        std::printf("%-22s %10.4f %10.4f %10.1f %12.1f %12s\n", s.name, s.median, s.best, mb / s.median,
                    static_cast<double>(s.peak) / 1048576.0, ratio);
    }
    if (ref > 0) {
        int64_t entries = static_cast<int64_t>(probe.nnz) + probe.nqnz;
        int64_t arr = arrays::bytes(exact), tab = tablebytes(exact);
        for (const summary &s : all)
            if (std::strcmp(s.name, "mpsinp") == 0)
                std::printf(
                    "\nmpsinp: %.1f ns per entry; peak %.1f MiB = caller's arrays %.1f + scratch tables %.1f"
                    " + %.1f MiB more\n",
                    entries ? 1e9 * ref / static_cast<double>(entries) : 0.0,
                    static_cast<double>(s.peak) / 1048576.0, static_cast<double>(arr) / 1048576.0,
                    static_cast<double>(tab) / 1048576.0,
                    static_cast<double>(s.peak - arr - tab) / 1048576.0);
    }
    return 0;
}
