// callbench.cpp - mpsinp as two kinds of caller use it, against the floor of
// a line count, and its memory over repeated calls.
//
//   callbench FILE [--runs N] [--only exact,lines,floor] [--cpu K] [--caps R,C,Z]
//       Caller mode. Each round reads the file once in each mode, every read
//       in a forked child of its own, the order rotated from round to round:
//         exact          capacities exact for the file, arrays touched before
//                        the call (a caller that knows the sizes and reuses
//                        its arrays)
//         lines          maxrows = maxcols = lines, maxnz = 2 lines + 2, arrays
//                        fresh from malloc, never touched (a caller that sizes
//                        from a line count)
//         exact-fresh    exact capacities, fresh arrays
//         lines-touched  line-count capacities, touched arrays
//         floor          read + memchr line count of the same file
//         more           exact capacities, touched arrays, through the second
//                        reading routine with names and column kinds
//       Prints best and median per mode and the ratios lines / exact and
//       exact / floor, best to best and median to median.
//
//   callbench FILE --repeat N [--repeat-caps exact|lines] [--cpu K] [--caps R,C,Z]
//       Memory mode. N calls in this process, the caller's arrays allocated
//       once and reused; prints VmRSS after each call and the difference
//       after the last call minus after the first.
//
//   callbench FILE --once MODE [--caps R,C,Z] [--cpu K]
//       One read in MODE, printed as one line of key=value pairs (for scripts).
//
//   callbench FILE --print-caps
//       The exact and the line-count capacities, one line each.
//
// The file is read once before anything is timed, so it sits in the page
// cache. The clock covers the call alone: allocating the caller's arrays
// (and, for "touched", writing them) comes before it. --caps gives the exact
// capacities instead of finding them (two untimed calls otherwise), for a
// file that mpsinp does not read, such as a compressed one.
#include <sched.h>

#include <string>

#include "callkit.h"

namespace {

using namespace bench;

struct mode {
    const char *name;
    bool floor, linecaps, touched;
    bool more = false; // the second reading routine, with names and kinds
};

const mode modes[] = {
    {"exact", false, false, true},        {"lines", false, true, false}, {"exact-fresh", false, false, false},
    {"lines-touched", false, true, true}, {"floor", true, false, false}, {"more", false, false, true, true},
};

const mode *findmode(const std::string &n) {
    for (const mode &m : modes)
        if (n == m.name)
            return &m;
    return nullptr;
}

struct setup {
    const char *path;
    int64_t bytes = 0, lines = 0;
    caps exact, linecaps;
    int cpu = -1;
};

// One read in mode m, in a child.
outcome runone(const setup &s, const mode &m) {
    return inchild(
        [&] {
            if (m.floor)
                return linecount(s.path);
            const caps &k = m.linecaps ? s.linecaps : s.exact;
            arrays a(k, m.touched);
            if (m.more) {
                morearrays x(k);
                return call(s.path, k, a, &x.x);
            }
            return call(s.path, k, a);
        },
        s.cpu);
}

void printcaps(const char *label, const caps &k) {
    std::printf("%-12s maxrows %d, maxcols %d, maxnz %d (caller's arrays %.1f MiB)\n", label, k.maxrows,
                k.maxcols, k.maxnz, mib(arrays::bytesfor(k)));
}

int callermode(const setup &s, const std::vector<const mode *> &use, int runs) {
    int64_t idle = inchild([] { return outcome{}; }, s.cpu).peak;
    std::vector<std::vector<double>> t(use.size());
    std::vector<int64_t> peak(use.size(), 0);
    std::vector<outcome> last(use.size());
    for (int r = 0; r < runs; ++r)
        for (std::size_t j = 0; j < use.size(); ++j) {
            std::size_t i = (j + static_cast<std::size_t>(r)) % use.size(); // rotate the order
            outcome o = runone(s, *use[i]);
            last[i] = o;
            if (o.status != 0)
                continue;
            t[i].push_back(o.secs);
            peak[i] = std::max(peak[i], o.peak - idle);
        }
    std::printf("\n%d rounds, one read per mode per round, each in a child of its own%s\n", runs,
                s.cpu >= 0 ? ", pinned" : "");
    std::printf("%-14s %10s %10s %10s %10s %5s\n", "mode", "best s", "median s", "MB/s", "peak MiB", "runs");
    std::vector<spread> sp(use.size());
    for (std::size_t i = 0; i < use.size(); ++i) {
        sp[i] = summarize(t[i]);
        if (sp[i].n == 0) {
            std::printf("%-14s %10s   status %d: %s\n", use[i]->name, "-", last[i].status, last[i].message);
            continue;
        }
        std::printf("%-14s %10.4f %10.4f %10.1f %10.1f %5d\n", use[i]->name, sp[i].best, sp[i].median,
                    static_cast<double>(s.bytes) / 1e6 / sp[i].median, mib(peak[i]), sp[i].n);
    }
    auto at = [&](const char *n) -> const spread * {
        for (std::size_t i = 0; i < use.size(); ++i)
            if (std::strcmp(use[i]->name, n) == 0 && sp[i].n > 0)
                return &sp[i];
        return nullptr;
    };
    struct ratio {
        const char *num, *den;
        double target;
    };
    const ratio ratios[] = {{"lines", "exact", 1.25},      {"exact", "floor", 4.5},
                            {"exact-fresh", "exact", 0},   {"more", "exact", 1.10},
                            {"lines-touched", "exact", 0}, {"lines", "lines-touched", 0}};
    bool head = false;
    for (const ratio &q : ratios) {
        const spread *a = at(q.num), *b = at(q.den);
        if (!a || !b)
            continue;
        if (!head)
            std::printf("\n%-28s %8s %8s %8s\n", "ratio", "best", "median", "target");
        head = true;
        char what[64], target[16] = "";
        std::snprintf(what, sizeof what, "%s / %s", q.num, q.den);
        if (q.target > 0)
            std::snprintf(target, sizeof target, "<= %.2f", q.target);
        std::printf("%-28s %8.3f %8.3f %8s\n", what, a->best / b->best, a->median / b->median, target);
    }
    return 0;
}

int repeatmode(const setup &s, int calls, bool linecaps) {
    if (s.cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(s.cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    const caps &k = linecaps ? s.linecaps : s.exact;
    arrays a(k, true); // the caller's arrays, in use before the first call
    std::printf("\n%d calls in one process, the caller's arrays (%s capacities, %.1f MiB) reused\n", calls,
                linecaps ? "line-count" : "exact", mib(a.bytes()));
    std::printf("VmRSS before the first call: %.1f MiB\n", mib(procstatus("VmRSS")));
    std::printf("%5s %10s %12s %12s\n", "call", "secs", "VmRSS MiB", "VmHWM MiB");
    int64_t first = 0, rss = 0;
    std::vector<double> t;
    for (int c = 1; c <= calls; ++c) {
        outcome o = call(s.path, k, a);
        rss = procstatus("VmRSS");
        if (c == 1)
            first = rss;
        std::printf("%5d %10.4f %12.1f %12.1f\n", c, o.secs, mib(rss), mib(procstatus("VmHWM")));
        if (o.status != 0) {
            std::printf("status %d: %s\n", o.status, o.message);
            return 1;
        }
        t.push_back(o.secs);
    }
    spread sp = summarize(t);
    std::printf("\ncall time best %.4f s, median %.4f s\n", sp.best, sp.median);
    std::printf("VmRSS after call 1 %.1f MiB, after call %d %.1f MiB: last minus first %+.1f MiB"
                " (target <= 16 MiB)\n",
                mib(first), calls, mib(rss), mib(rss - first));
    return 0;
}

int oncemode(const setup &s, const mode &m) {
    outcome o = runone(s, m);
    std::printf("mode=%s secs=%.6f status=%d nrows=%d ncols=%d nnz=%d nqnz=%d lines=%lld peak_kib=%lld "
                "message=%s\n",
                m.name, o.secs, o.status, o.nrows, o.ncols, o.nnz, o.nqnz, static_cast<long long>(o.lines),
                static_cast<long long>(o.peak / 1024), o.message);
    return o.status == 0 ? 0 : 1;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: callbench FILE [--runs N] [--only exact,lines,exact-fresh,lines-touched,floor]\n"
                 "                      [--cpu K] [--caps R,C,Z]\n"
                 "       callbench FILE --repeat N [--repeat-caps exact|lines] [--cpu K] [--caps R,C,Z]\n"
                 "       callbench FILE --once MODE [--caps R,C,Z] [--cpu K]\n"
                 "       callbench FILE --print-caps\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        usage();
    setup s;
    s.path = argv[1];
    int runs = 5, repeat = 0;
    bool repeatlines = false, printonly = false, givencaps = false;
    std::string only = "exact,lines,floor", once;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--print-caps") {
            printonly = true;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        const char *v = argv[++i];
        if (a == "--runs")
            runs = std::max(1, std::atoi(v));
        else if (a == "--only")
            only = v;
        else if (a == "--cpu")
            s.cpu = std::atoi(v);
        else if (a == "--repeat")
            repeat = std::max(1, std::atoi(v));
        else if (a == "--repeat-caps")
            repeatlines = std::string(v) == "lines";
        else if (a == "--once")
            once = v;
        else if (a == "--caps") {
            long long r, c, z;
            if (std::sscanf(v, "%lld,%lld,%lld", &r, &c, &z) != 3)
                usage();
            s.exact = caps{clamp32(r), clamp32(c), clamp32(z)};
            givencaps = true;
        } else
            usage();
    }
    std::vector<const mode *> use;
    for (std::size_t at = 0; at <= only.size();) {
        std::size_t end = std::min(only.find(',', at), only.size());
        const mode *m = findmode(only.substr(at, end - at));
        if (!m)
            usage();
        use.push_back(m);
        at = end + 1;
    }
    const mode *oncem = once.empty() ? nullptr : findmode(once);
    if (!once.empty() && !oncem)
        usage();

    // Untimed: the line count warms the page cache and gives the line-count
    // capacities; the exact ones come from two calls unless given.
    outcome lc = linecount(s.path);
    if (lc.status != 0)
        return 1;
    s.lines = lc.lines;
    s.linecaps = fromlines(lc.lines);
    {
        int fd = open(s.path, O_RDONLY);
        s.bytes = fd < 0 ? 0 : lseek(fd, 0, SEEK_END);
        if (fd >= 0)
            close(fd);
    }
    outcome probe;
    if (!givencaps && !exactcaps(s.path, s.linecaps, s.exact, probe)) {
        std::fprintf(stderr, "callbench: mpsinp does not read %s (status %d: %s); give --caps\n", s.path,
                     probe.status, probe.message);
        return 1;
    }
    if (oncem)
        return oncemode(s, *oncem);
    if (printonly) {
        std::printf("exact %d %d %d\nlines %d %d %d\n", s.exact.maxrows, s.exact.maxcols, s.exact.maxnz,
                    s.linecaps.maxrows, s.linecaps.maxcols, s.linecaps.maxnz);
        return 0;
    }

    std::printf("file %s: %.1f MB, %lld lines", s.path, static_cast<double>(s.bytes) / 1e6,
                static_cast<long long>(s.lines));
    if (!givencaps)
        std::printf("; rows %d, columns %d, entries %d + quadratic %d", probe.nrows, probe.ncols, probe.nnz,
                    probe.nqnz);
    std::printf("\n");
    printcaps("exact:", s.exact);
    printcaps("from lines:", s.linecaps);
    return repeat > 0 ? repeatmode(s, repeat, repeatlines) : callermode(s, use, runs);
}
