// mpsgen.cpp - writes a valid fixed-column MPS file of any size.
//
//   mpsgen OUT [--rows R] [--cols C] [--per-col K] [--ranges F] [--bounds F]
//              [--quad Q] [--names long|short] [--seed S]
//
// R rows (one of them, COST, is the objective), C columns with K matrix
// entries each in K distinct rows, an objective coefficient for every other
// column, right-hand sides for half of the rows, a RANGES entry for the
// fraction F of the rows and a BOUNDS record for the fraction F of the
// columns (the types UP, LO, FX, MI, FR, PL, BV in turn, one record per
// column so that every column's bounds stay consistent). With --quad Q a
// QUADOBJ section follows with up to Q lower-triangle entries per column.
//
// Names: "long" gives 8-character names R0000001 / C0000001, "short" gives
// r17 / x17. Numbers come in varied shapes: integers, decimals, exponent
// forms, left or right in their 12-column field. The output is a function of
// the arguments and the seed only. Written through one large buffer, so a
// file of a few hundred MB takes a few seconds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "itemnames.h"

namespace {

struct rng {
    uint64_t s;
    uint64_t next() {
        // splitmix64
        uint64_t z = (s += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    uint64_t below(uint64_t n) {
        return static_cast<uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

struct out {
    std::FILE *f;
    std::vector<char> buf = std::vector<char>(1 << 22);
    std::size_t n = 0;
    void flush() {
        if (n && std::fwrite(buf.data(), 1, n, f) != n) {
            std::perror("mpsgen: write");
            std::exit(1);
        }
        n = 0;
    }
    char *room(std::size_t k) {
        if (n + k > buf.size())
            flush();
        return buf.data() + n;
    }
    void put(const char *s, std::size_t k) {
        std::memcpy(room(k), s, k);
        n += k;
    }
    void put(const char *s) { put(s, std::strlen(s)); }
};

using bench::digits;

// An 8-character (or shorter) name: prefix letter and number.
struct namer {
    bool longstyle;
    // Writes the name of item k (1-based) into p, padded to 8 with blanks.
    void name(char *p, char letter, uint64_t k) const { bench::name(p, letter, longstyle, k); }
};

// A non-zero number of varied shape, at most 12 characters, into p; returns
// its length.
int number(rng &r, char *p) {
    char *q = p;
    if (r.below(4) == 0)
        *q++ = '-';
    switch (r.below(6)) {
    case 0: // whole number
    case 1: q += digits(q, 1 + r.below(r.below(2) ? 100 : 100000)); break;
    case 2: // short decimal: 12.5, 0.125
    case 3: {
        uint64_t m = 1 + r.below(99999);
        int frac = 1 + static_cast<int>(r.below(4));
        char d[24];
        int k = digits(d, m);
        if (k <= frac) {
            *q++ = '0';
            *q++ = '.';
            for (int i = k; i < frac; ++i)
                *q++ = '0';
            std::memcpy(q, d, static_cast<std::size_t>(k));
            q += k;
        } else {
            std::memcpy(q, d, static_cast<std::size_t>(k - frac));
            q += k - frac;
            *q++ = '.';
            std::memcpy(q, d + k - frac, static_cast<std::size_t>(frac));
            q += frac;
        }
        break;
    }
    case 4: { // long decimal: 0.333333333
        *q++ = '0';
        *q++ = '.';
        uint64_t m = 1 + r.below(999999999);
        char d[24];
        int k = digits(d, m);
        for (int i = k; i < 9; ++i)
            *q++ = '0';
        std::memcpy(q, d, static_cast<std::size_t>(k));
        q += k;
        break;
    }
    default: { // exponent form: 1.25E-03, 7.5e+2, 3E4
        q += digits(q, 1 + r.below(9));
        if (r.below(3)) {
            *q++ = '.';
            q += digits(q, 1 + r.below(999));
        }
        *q++ = r.below(2) ? 'E' : 'e';
        int e = static_cast<int>(r.below(13)) - 6;
        if (e < 0) {
            *q++ = '-';
            e = -e;
        } else if (r.below(2)) {
            *q++ = '+';
        }
        if (r.below(2))
            *q++ = static_cast<char>('0' + e / 10);
        *q++ = static_cast<char>('0' + e % 10);
        break;
    }
    }
    return static_cast<int>(q - p);
}

// Puts a number into the 12 columns at p: right-aligned mostly, sometimes
// left-aligned.
void field(rng &r, char *p) {
    char t[16];
    int k = number(r, t);
    std::memset(p, ' ', 12);
    if (r.below(4) == 0)
        std::memcpy(p, t, static_cast<std::size_t>(k));
    else
        std::memcpy(p + 12 - k, t, static_cast<std::size_t>(k));
}

// Writes one record: code (2 chars at columns 2-3), then up to three names
// and two numbers. n2 == nullptr ends the line after name1; a null name3
// ends it after value1. Trailing blanks are dropped.
struct recw {
    char line[64];
    int len;
    void start(const char *code) {
        std::memset(line, ' ', sizeof line);
        line[1] = code[0];
        line[2] = code[1];
        len = 3;
    }
    char *name1() {
        len = 12;
        return line + 4;
    }
    char *name2() {
        len = 22;
        return line + 14;
    }
    char *value1() {
        len = 36;
        return line + 24;
    }
    char *name3() {
        len = 47;
        return line + 39;
    }
    char *value2() {
        len = 61;
        return line + 49;
    }
    void emit(out &o) {
        while (len > 0 && line[len - 1] == ' ')
            --len;
        char *p = o.room(static_cast<std::size_t>(len) + 1);
        std::memcpy(p, line, static_cast<std::size_t>(len));
        p[len] = '\n';
        o.n += static_cast<std::size_t>(len) + 1;
    }
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: mpsgen OUT [--rows R] [--cols C] [--per-col K] [--ranges F] [--bounds F]\n"
                         "              [--quad Q] [--names long|short] [--seed S]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        usage();
    const char *path = argv[1];
    int64_t nrows = 1000, ncols = 2000, percol = 5, quad = 0;
    double frange = 0.05, fbound = 0.2;
    bool longnames = true;
    uint64_t seed = 1;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            usage();
        const char *v = argv[++i];
        if (a == "--rows")
            nrows = std::atoll(v);
        else if (a == "--cols")
            ncols = std::atoll(v);
        else if (a == "--per-col")
            percol = std::atoll(v);
        else if (a == "--ranges")
            frange = std::atof(v);
        else if (a == "--bounds")
            fbound = std::atof(v);
        else if (a == "--quad")
            quad = std::atoll(v);
        else if (a == "--seed")
            seed = std::strtoull(v, nullptr, 10);
        else if (a == "--names")
            longnames = std::string(v) != "short";
        else
            usage();
    }
    // Rows other than the objective; the long style holds 7 digits.
    int64_t ncon = nrows - 1;
    if (ncon < 1 || ncols < 1 || percol < 0 || percol > ncon || quad < 0 ||
        (longnames && (ncon > 9999999 || ncols > 9999999))) {
        std::fprintf(stderr, "mpsgen: bad sizes\n");
        return 2;
    }
    std::FILE *f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return 1;
    }
    out o{f};
    rng r{seed * 0x2545f4914f6cdd1du + 12345};
    namer nm{longnames};
    recw w;
    char nameline[96];

    std::snprintf(nameline, sizeof nameline, "NAME          GEN%lldx%lld\n", static_cast<long long>(nrows),
                  static_cast<long long>(ncols));
    o.put(nameline);
    o.put("ROWS\n");
    o.put(" N  COST\n");
    static const char *rtypes[] = {"E ", "L ", "G ", "L ", "G "};
    for (int64_t i = 1; i <= ncon; ++i) {
        w.start(rtypes[r.below(5)]);
        nm.name(w.name1(), longnames ? 'R' : 'r', static_cast<uint64_t>(i));
        w.emit(o);
    }

    o.put("COLUMNS\n");
    std::vector<int64_t> stamp(static_cast<std::size_t>(ncon) + 1, 0);
    std::vector<int64_t> pick(static_cast<std::size_t>(percol) + 1);
    for (int64_t j = 1; j <= ncols; ++j) {
        // The column's entries: the objective for every other column, then
        // percol distinct rows.
        std::size_t k = 0;
        if (j % 2 == 1)
            pick[k++] = 0; // 0 stands for COST
        for (int64_t e = 0; e < percol; ++e) {
            int64_t i;
            do
                i = 1 + static_cast<int64_t>(r.below(static_cast<uint64_t>(ncon)));
            while (stamp[static_cast<std::size_t>(i)] == j);
            stamp[static_cast<std::size_t>(i)] = j;
            if (k == pick.size())
                pick.push_back(i);
            else
                pick[k] = i;
            ++k;
        }
        for (std::size_t e = 0; e < k; e += 2) {
            w.start("  ");
            nm.name(w.name1(), longnames ? 'C' : 'x', static_cast<uint64_t>(j));
            for (std::size_t h = e; h < e + 2 && h < k; ++h) {
                char *nf = h == e ? w.name2() : w.name3();
                if (pick[h] == 0) {
                    std::memcpy(nf, "COST    ", 8);
                } else {
                    nm.name(nf, longnames ? 'R' : 'r', static_cast<uint64_t>(pick[h]));
                }
                field(r, h == e ? w.value1() : w.value2());
            }
            w.emit(o);
        }
    }

    // Right-hand sides for about half of the rows, two per record.
    o.put("RHS\n");
    {
        int64_t pend = 0;
        for (int64_t i = 1; i <= ncon; ++i) {
            if (r.below(2))
                continue;
            if (pend == 0) {
                w.start("  ");
                std::memcpy(w.name1(), "RHS     ", 8);
                nm.name(w.name2(), longnames ? 'R' : 'r', static_cast<uint64_t>(i));
                field(r, w.value1());
                pend = 1;
            } else {
                nm.name(w.name3(), longnames ? 'R' : 'r', static_cast<uint64_t>(i));
                field(r, w.value2());
                w.emit(o);
                pend = 0;
            }
        }
        if (pend)
            w.emit(o);
    }

    if (frange > 0) {
        o.put("RANGES\n");
        for (int64_t i = 1; i <= ncon; ++i) {
            if (r.unit() >= frange)
                continue;
            w.start("  ");
            std::memcpy(w.name1(), "RNG     ", 8);
            nm.name(w.name2(), longnames ? 'R' : 'r', static_cast<uint64_t>(i));
            field(r, w.value1());
            w.emit(o);
        }
    }

    if (fbound > 0) {
        o.put("BOUNDS\n");
        static const char *btypes[] = {"UP", "LO", "FX", "MI", "FR", "PL", "BV"};
        int t = 0;
        for (int64_t j = 1; j <= ncols; ++j) {
            if (r.unit() >= fbound)
                continue;
            const char *bt = btypes[t];
            t = (t + 1) % 7;
            w.start(bt);
            std::memcpy(w.name1(), "BND     ", 8);
            nm.name(w.name2(), longnames ? 'C' : 'x', static_cast<uint64_t>(j));
            char *vf = w.value1();
            if (bt[0] == 'U' && bt[1] == 'P') {
                // a positive upper bound keeps lower 0 <= upper
                std::memset(vf, ' ', 12);
                int len = digits(vf, 1 + r.below(1000));
                std::memmove(vf + 12 - len, vf, static_cast<std::size_t>(len));
                std::memset(vf, ' ', static_cast<std::size_t>(12 - len));
            } else if (bt[0] == 'L' || (bt[0] == 'F' && bt[1] == 'X')) {
                field(r, vf);
            } else if (bt[0] == 'B') {
                std::memcpy(vf, "         1.0", 12);
            }
            w.emit(o);
        }
    }

    if (quad > 0) {
        // Up to quad entries (j, j2) with j <= j2, distinct j2 in ascending
        // order, drawn from a window after j.
        o.put("QUADOBJ\n");
        std::vector<int64_t> q;
        for (int64_t j = 1; j <= ncols; ++j) {
            q.clear();
            q.push_back(j);           // the diagonal
            int64_t room = ncols - j; // columns after j
            int64_t want = quad - 1 < room ? quad - 1 : room;
            // ascending distinct picks: step through the window
            int64_t at = j;
            for (int64_t e = 0; e < want; ++e) {
                int64_t left = ncols - at;      // candidates after 'at'
                int64_t need = want - e;        // picks still to make
                int64_t span = left - need + 1; // keep room for the rest
                int64_t gap = span > 4 ? 4 : span;
                at += 1 + static_cast<int64_t>(r.below(static_cast<uint64_t>(gap)));
                q.push_back(at);
            }
            for (std::size_t e = 0; e < q.size(); e += 2) {
                w.start("  ");
                nm.name(w.name1(), longnames ? 'C' : 'x', static_cast<uint64_t>(j));
                nm.name(w.name2(), longnames ? 'C' : 'x', static_cast<uint64_t>(q[e]));
                field(r, w.value1());
                if (e + 1 < q.size()) {
                    nm.name(w.name3(), longnames ? 'C' : 'x', static_cast<uint64_t>(q[e + 1]));
                    field(r, w.value2());
                }
                w.emit(o);
            }
        }
    }

    o.put("ENDATA\n");
    o.flush();
    if (std::fclose(f) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
