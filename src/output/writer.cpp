// writer.cpp - the MPS writer (writer.h).
//
// Integer columns. The arrays say a column is integer (MPSINP_KIND_INTEGER)
// because it stood between INTORG and INTEND markers or had a BV, LI or UI
// bound, and BOUNDED when a bound record named it. The writer gives each
// integer column one of the two, so that the kinds read back the same:
//   - arrays with marker columns (the routine's model): each marker column
//     is written as its marker line, INTORG when the column after it is
//     integer, INTEND otherwise; where the integrality changes between two
//     other columns, a marker line named as the first of them, which the
//     readers take for part of that column, starts no column of its own
//     (markerstate); only a first column that is integer with no marker
//     before it gets an LI or UI record (a BV column its BV record);
//   - arrays without marker columns: those of the peers' model, and any
//     with an integer column that no bound record named (which the
//     routine's model gives only between markers) or a semi-continuous
//     integer one, have every run of integer columns put between INTORG
//     and INTEND markers, named MARKER (or MARKER1, ... when a column
//     beside it has that name); the others (the routine's model of a file
//     whose integer columns all come from BV, LI or UI records) get an LI,
//     UI or BV record for each, and no marker, which would make a marker
//     column in that model. (The peers' model takes a second record for
//     a side of a column's bounds for a fault and passes it over: there
//     markers alone make a column integer.)
// An integer column that no bound record named keeps the bounds the
// reading model gives it: nothing is written for [0, inf) or [0, 1].
#include "writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mpsinp.h"
#include "numtext.h"
#include "sink.h"

namespace mps {

namespace {

// Kind bits of the peers' model: semi-continuous and semi-integer columns.
#ifdef MPSINP_KIND_SEMICONT
constexpr int8_t kindsemicont = MPSINP_KIND_SEMICONT, kindsemiint = MPSINP_KIND_SEMIINT;
#else
constexpr int8_t kindsemicont = 16, kindsemiint = 32;
#endif

constexpr double zerotol = 1.0e-16; // the readers' zero: such an entry is not read
constexpr double inftol = 1.0e16;   // the readers' infinity for UP, LO and ranges
constexpr int msglen = 99;

inline bool plainzero(double v) { return v == 0 && !std::signbit(v); }
inline bool samebits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A name: its bytes, or the ones made for it in own (a copy then points
// at its own copy of them).
struct nm {
    const char *at = "";
    int len = 0;
    char own[24];

    nm() = default;
    nm(const nm &o) { *this = o; }
    nm &operator=(const nm &o) {
        len = o.len;
        if (o.at == o.own) {
            std::memcpy(own, o.own, sizeof own);
            at = own;
        } else {
            at = o.at;
        }
        return *this;
    }
};

// A number ready for a field: its text.
struct num {
    char text[40];
    int len = 0;
};

// Copies n bytes (at most 16) by fixed-size moves, which the compiler
// makes plain loads and stores: two that overlap where n is not their size.
inline void copyshort(char *d, const char *s, int n) {
    if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (int k = 0; k < n; ++k)
            d[k] = s[k];
    }
}

// What stopped a layout: a name or a number it can't hold.
enum class outcome { ok, nofit, bad, io };

struct writer;

// Builds the message, 99 characters, blank-padded.
struct msgline {
    char buf[msglen];
    int len = 0;
    msgline() { std::memset(buf, ' ', sizeof buf); }
    msgline &text(const char *s, int n = -1) {
        if (n < 0)
            n = static_cast<int>(std::strlen(s));
        if (n > msglen - len)
            n = msglen - len;
        std::memcpy(buf + len, s, static_cast<std::size_t>(n));
        len += n;
        return *this;
    }
    msgline &number(int64_t v) {
        char b[24];
        const char *e = std::to_chars(b, b + sizeof b, v).ptr;
        return text(b, static_cast<int>(e - b));
    }
    msgline &value(double v) {
        char b[shortestmax];
        if (!std::isfinite(v))
            return text(std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf");
        const char *e = shortest(b, v);
        return text(b, static_cast<int>(e - b));
    }
};

// What a row is written as.
struct rowform {
    char type;                 // 'N', 'E', 'L' or 'G'
    double rhs;                // the right-hand side written
    bool ranged;               // a RANGES entry
    double range;              // its value
    const char *why = nullptr; // the arrays' pair that the file can't hold
};

// One BOUNDS record.
struct bound {
    char code[3];
    bool hasvalue;
    double v;
};

struct writer {
    const wmodel &m;
    int32_t layout = wfixed;
    bool givennames = false;
    bool markercols = false; // the arrays have marker columns
    bool insertmarkers = false;
    // The output.
    sink s;
    char *p = nullptr, *lim = nullptr;
    // The failure, for the message.
    msgline why;
    int32_t status = 0;

    explicit writer(const wmodel &model) : m(model) {}

    int8_t kind(int32_t j) const { return m.colkind ? m.colkind[j - 1] : 0; }

    // ---- names ------------------------------------------------------------
    void generated(nm &n, char letter, int64_t k) const {
        n.own[0] = letter;
        n.len = static_cast<int>(std::to_chars(n.own + 1, n.own + sizeof n.own, k).ptr - n.own);
        n.at = n.own;
    }
    void span(nm &n, int64_t from, int64_t to) const {
        n.at = to > from ? m.names + from : "";
        n.len = static_cast<int>(to - from);
    }
    void rowname(nm &n, int32_t i) const {
        if (givennames)
            span(n, m.rownames[i - 1], m.rownames[i]);
        else
            generated(n, 'R', i);
    }
    void colname(nm &n, int32_t j) const {
        if (givennames)
            span(n, m.colnames[j - 1], m.colnames[j]);
        else
            generated(n, 'C', j);
    }
    // Set name k: 0 problem, 1 objective row, 2 RHS, 3 RANGES, 4 BOUNDS.
    void setname(nm &n, int k) const {
        // A problem name too: CoinMpsIO takes the FREE of a free-format
        // NAME record without one for the name, and then misreads bound
        // records without a value.
        static constexpr const char *made[] = {"PROBLEM", "OBJ", "RHS", "RNG", "BND"};
        if (givennames && m.setnames) {
            span(n, m.setnames[k], m.setnames[k + 1]);
        } else {
            n.at = made[k];
            n.len = static_cast<int>(std::strlen(made[k]));
        }
    }

    // ---- the arguments ----------------------------------------------------
    bool fail(const msgline &l) {
        why = l;
        status = -1;
        return false;
    }
    bool check() {
        const wmodel &a = m;
        if (a.nrows < 0 || a.ncols < 0 || a.nnz < 0 || a.nqnz < 0)
            return fail(msgline().text("Wrong arguments: a negative count"));
        if ((a.nrows > 0 && !a.rhs) || ((a.nrows > 0 || a.ncols > 0) && (!a.lower || !a.upper)) ||
            (a.ncols > 0 && (!a.colcount || !a.cost)) || (a.nqnz > 0 && !a.qcolcount) ||
            (a.nnz + static_cast<int64_t>(a.nqnz) > 0 && (!a.rowind || !a.values)))
            return fail(msgline().text("Wrong arguments: an array is missing"));
        int64_t k = 0;
        for (int32_t j = 1; j <= a.ncols; ++j) {
            const int32_t c = a.colcount[j - 1];
            if (c < 0 || k + c > a.nnz)
                return fail(msgline().text("Wrong arguments: colcount of column ").number(j));
            for (int64_t e = k; e < k + c; ++e)
                if (a.rowind[e] < 1 || a.rowind[e] > a.nrows)
                    return fail(msgline().text("Wrong arguments: row number of entry ").number(e + 1));
            k += c;
        }
        if (k != a.nnz)
            return fail(msgline().text("Wrong arguments: colcount does not add up to nnz"));
        int64_t q = 0;
        for (int32_t j = 1; a.nqnz > 0 && j <= a.ncols; ++j) {
            const int32_t c = a.qcolcount[j - 1];
            if (c < 0 || q + c > a.nqnz)
                return fail(msgline().text("Wrong arguments: qcolcount of column ").number(j));
            for (int64_t e = a.nnz + q; e < a.nnz + q + c; ++e)
                if (a.rowind[e] < j || a.rowind[e] > a.ncols)
                    return fail(msgline()
                                    .text("Wrong arguments: quadratic entry ")
                                    .number(e + 1 - a.nnz)
                                    .text(" is not in the lower triangle"));
            q += c;
        }
        if (q != a.nqnz)
            return fail(msgline().text("Wrong arguments: qcolcount does not add up to nqnz"));
        givennames = a.rownames && a.colnames && a.setnames && (a.names || a.namelen == 0);
        if (givennames) {
            int64_t at = 0;
            auto inorder = [&](int64_t v) {
                const bool ok = v >= at && v <= a.namelen;
                at = v;
                return ok;
            };
            for (int32_t i = 0; i <= a.nrows; ++i)
                if (!inorder(a.rownames[i]))
                    return fail(msgline().text("Wrong arguments: the offset of row name ").number(i + 1));
            at = a.rownames[a.nrows];
            for (int32_t j = 0; j <= a.ncols; ++j)
                if (!inorder(a.colnames[j]))
                    return fail(msgline().text("Wrong arguments: the offset of column name ").number(j + 1));
            at = a.colnames[a.ncols];
            for (int k2 = 0; k2 < 6; ++k2)
                if (!inorder(a.setnames[k2]))
                    return fail(msgline().text("Wrong arguments: the offset of set name ").number(k2));
        }
        // A column starts where the name changes: two columns one after
        // the other with the same name would read as one (as the columns
        // of two F rows of one name would).
        nm before, here;
        for (int32_t j = 2; j <= a.ncols; ++j) {
            colname(before, j - 1);
            colname(here, j);
            if (here.len == before.len &&
                std::memcmp(here.at, before.at, static_cast<std::size_t>(here.len)) == 0)
                return fail(
                    msgline()
                        .text("Column with the name of the column before it can't be written: column ")
                        .number(j)
                        .text(" '")
                        .text(here.at, here.len)
                        .text("'"));
        }
        for (int32_t j = 1; j <= a.ncols; ++j) {
            if (!(kind(j) & MPSINP_KIND_MARKER))
                continue;
            markercols = true;
            // A marker line is found by its word 'MARKER' and the word
            // after it: a marker named so would hide the line's own.
            nm n;
            colname(n, j);
            if (n.len == 8 && std::memcmp(n.at, "'MARKER'", 8) == 0)
                return fail(
                    msgline().text("Marker column named 'MARKER' can't be written: column ").number(j));
        }
        if (!markercols)
            for (int32_t j = 1; j <= a.ncols; ++j) {
                const int8_t k2 = kind(j);
                if ((k2 & MPSINP_KIND_INTEGER) &&
                    (a.peers || !(k2 & MPSINP_KIND_BOUNDED) || (k2 & (kindsemicont | kindsemiint))))
                    insertmarkers = true;
            }
        return true;
    }

    // ---- names met twice ---------------------------------------------------
    // Two rows of one name, or a row of the objective row's name, would be
    // read back as one: every record that names it goes to the first. So
    // would two columns of one name apart (their BOUNDS and QUADOBJ records
    // name the first); marker columns, which no record names, may share
    // theirs. Found through a table of the names' hashes, 4 bytes a slot.
    enum class repeat { none, found, memory };

    static uint64_t hashof(const nm &n) {
        uint64_t h = 1469598103934665603ull;
        for (int k = 0; k < n.len; ++k)
            h = (h ^ static_cast<unsigned char>(n.at[k])) * 1099511628211ull;
        return h;
    }

    // The first of items 0 to count - 1 (nameof(k, n) names item k, false
    // for one left out) whose name an earlier one has, in at.
    template <class F> static repeat firstrepeat(int64_t count, F nameof, int64_t &at) {
        std::size_t slots = 16;
        while (slots < static_cast<std::size_t>(count) * 2)
            slots *= 2;
        int32_t *table = static_cast<int32_t *>(std::calloc(slots, sizeof(int32_t))); // item + 1, 0 empty
        if (!table)
            return repeat::memory;
        repeat r = repeat::none;
        nm n, other;
        for (int64_t k = 0; k < count && r == repeat::none; ++k) {
            if (!nameof(k, n))
                continue;
            for (std::size_t s = hashof(n) & (slots - 1);; s = (s + 1) & (slots - 1)) {
                if (table[s] == 0) {
                    table[s] = static_cast<int32_t>(k + 1);
                    break;
                }
                nameof(table[s] - 1, other);
                if (other.len == n.len && std::memcmp(other.at, n.at, static_cast<std::size_t>(n.len)) == 0) {
                    at = k;
                    r = repeat::found;
                    break;
                }
            }
        }
        std::free(table);
        return r;
    }

    // Status -1 with its message for a name met twice, -2 for no room to
    // look; 0 when every row and column can be told apart.
    int32_t uniquenames() {
        if (!givennames)
            return 0; // the names made are apart
        int64_t at = 0;
        // Item 0 the objective row, then the rows.
        const auto row = [&](int64_t k, nm &n) {
            if (k == 0)
                setname(n, 1);
            else
                rowname(n, static_cast<int32_t>(k));
            return true;
        };
        repeat r = firstrepeat(int64_t{m.nrows} + 1, row, at);
        if (r == repeat::found) {
            nm n;
            row(at, n);
            fail(msgline()
                     .text("Row with the name of another row can't be written: row ")
                     .number(at)
                     .text(" '")
                     .text(n.at, n.len)
                     .text("'"));
            return -1;
        }
        const auto col = [&](int64_t k, nm &n) {
            colname(n, static_cast<int32_t>(k + 1));
            return !(kind(static_cast<int32_t>(k + 1)) & MPSINP_KIND_MARKER);
        };
        if (r == repeat::none)
            r = firstrepeat(m.ncols, col, at);
        if (r == repeat::found) {
            nm n;
            col(at, n);
            fail(msgline()
                     .text("Column with the name of another column can't be written: column ")
                     .number(at + 1)
                     .text(" '")
                     .text(n.at, n.len)
                     .text("'"));
            return -1;
        }
        if (r == repeat::memory) {
            fail(msgline().text("Memory allocation"));
            return -2;
        }
        return 0;
    }

    // ---- which layout holds the names -------------------------------------
    static bool controls(const nm &n) {
        for (int k = 0; k < n.len; ++k) {
            const auto ch = static_cast<unsigned char>(n.at[k]);
            if (ch < 0x20 || ch == 0x7f)
                return true;
        }
        return false;
    }
    // A name of a field: 1 to 8 characters, no blank first, no "*" first
    // (a comment there), no control character.
    static bool fitsfixed(const nm &n) {
        return n.len >= 1 && n.len <= 8 && n.at[0] != ' ' && n.at[0] != '*' && !controls(n);
    }
    // A free field: 1 to 255 characters, no blank.
    static bool fitsfree(const nm &n) {
        return n.len >= 1 && n.len <= 255 && !controls(n) &&
               !std::memchr(n.at, ' ', static_cast<std::size_t>(n.len));
    }
    // The problem name as the NAME record holds it from column 15: at most
    // 61 characters; past the 8th only a word that runs on from it.
    static bool fitsproblem(const nm &n, bool fixed) {
        if (n.len > 61 || controls(n))
            return false;
        if (n.len > 8 && (n.at[7] == ' ' || std::memchr(n.at + 8, ' ', static_cast<std::size_t>(n.len - 8))))
            return false;
        // In fixed columns a last word FREE would make the file free format.
        if (fixed && n.len >= 4 && std::memcmp(n.at + n.len - 4, "FREE", 4) == 0 &&
            (n.len == 4 || n.at[n.len - 5] == ' '))
            return false;
        return true;
    }

    // The first name that the layout can't hold: false, with the message.
    bool namesfit(int32_t lay, bool report) {
        const bool fixed = lay == wfixed;
        nm n;
        auto refuse = [&](const char *what, int64_t k, const nm &name) {
            if (report) {
                msgline l;
                l.text(fixed ? "Name does not fit fixed columns: " : "Name can't be written in free format: ")
                    .text(what);
                if (k > 0)
                    l.text(" ").number(k);
                l.text(" '").text(name.at, name.len).text("'");
                fail(l);
            }
            return false;
        };
        auto fits = [&](const nm &name) { return fixed ? fitsfixed(name) : fitsfree(name); };
        setname(n, 0);
        if (!fitsproblem(n, fixed))
            return refuse("problem", 0, n);
        setname(n, 1);
        if (!fits(n))
            return refuse("objective row", 0, n);
        for (int k = 2; k <= 4; ++k) {
            setname(n, k);
            // An empty set name is written as none.
            if (n.len > 0 && !fits(n))
                return refuse(k == 2 ? "RHS set" : k == 3 ? "RANGES set" : "BOUNDS set", 0, n);
        }
        for (int32_t i = 1; i <= m.nrows; ++i) {
            rowname(n, i);
            if (!fits(n))
                return refuse("row", i, n);
        }
        for (int32_t j = 1; j <= m.ncols; ++j) {
            colname(n, j);
            if (!fits(n))
                return refuse((kind(j) & MPSINP_KIND_MARKER) ? "marker column" : "column", j, n);
        }
        return true;
    }

    // ---- output -------------------------------------------------------------
    // Room for one line at p.
    bool room() {
        if (p + 2048 <= lim)
            return true;
        s.used = static_cast<std::size_t>(p - reinterpret_cast<char *>(s.buf));
        if (!sinkflush(s))
            return false;
        p = reinterpret_cast<char *>(s.buf);
        return true;
    }
    void put(const char *t, int n) {
        std::memcpy(p, t, static_cast<std::size_t>(n));
        p += n;
    }
    void put(const char *t) { put(t, static_cast<int>(std::strlen(t))); }
    bool line(const char *t) {
        if (!room())
            return false;
        put(t);
        *p++ = '\n';
        return true;
    }

    // The number's text for the layout; false (nofit) when fixed columns
    // can't hold it, with what it is for in the message.
    bool text(num &t, double v) {
        if (layout == wfixed) {
            t.len = fieldtext(t.text, v);
            return t.len > 0;
        }
        t.len = static_cast<int>(shortest(t.text, v) - t.text);
        return true;
    }

    // One record: code (one or two letters, from column 2, or none), then up to five fields:
    // name, name, number, name, number. In fixed columns each at its
    // column; in free format one blank apart.
    void record(const char *code, const nm *n1, const nm *n2, const num *v1, const nm *n3, const num *v2) {
        if (layout == wfixed) {
            char *b = p;
            std::memset(b, ' ', 64);
            int end = 0;
            if (code) {
                const std::size_t c = std::strlen(code);
                std::memcpy(b + 1, code, c);
                end = 1 + static_cast<int>(c);
            }
            auto name = [&](const nm *n, int at) {
                if (n && n->len > 0) {
                    copyshort(b + at, n->at, n->len); // at most 8 in fixed columns
                    end = at + n->len;
                }
            };
            auto value = [&](const num *v, int last) {
                if (v) {
                    copyshort(b + last - v->len, v->text, v->len); // at most 12
                    end = last;
                }
            };
            name(n1, 4);
            name(n2, 14);
            value(v1, 36);
            name(n3, 39);
            value(v2, 61);
            p = b + end;
        } else {
            *p++ = ' ';
            if (code) {
                put(code);
                *p++ = ' ';
            }
            auto field = [&](const char *t, int n) {
                if (n > 0) {
                    put(t, n);
                    *p++ = ' ';
                }
            };
            if (n1)
                field(n1->at, n1->len);
            if (n2)
                field(n2->at, n2->len);
            if (v1)
                field(v1->text, v1->len);
            if (n3)
                field(n3->at, n3->len);
            if (v2)
                field(v2->text, v2->len);
            --p; // the last blank
        }
        *p++ = '\n';
    }

    // A number that can't be written at all, or one that fixed columns
    // can't hold: the message says which and where.
    outcome numberfails(const char *what, int which, int32_t k, double v, bool nofit) {
        msgline l;
        l.text(nofit ? "Number does not fit fixed columns: " : "Number can't be written: ");
        nm n;
        if (which == 1) {
            rowname(n, k);
            l.text("row ").text(n.at, n.len).text(" ");
        } else if (which == 2) {
            colname(n, k);
            l.text("column ").text(n.at, n.len).text(" ");
        }
        l.text(what).text(" ").value(v);
        why = l;
        status = -1;
        return nofit ? outcome::nofit : outcome::bad;
    }
    // The text of v into t, or the outcome that stops the layout.
    outcome number(num &t, double v, const char *what, int which, int32_t k) {
        if (!writable(v))
            return numberfails(what, which, k, v, false);
        if (!text(t, v))
            return numberfails(what, which, k, v, true);
        return outcome::ok;
    }

    // ---- rows -----------------------------------------------------------------
    rowform form(int32_t i) const {
        const double lo = m.lower[m.ncols + i - 1], up = m.upper[m.ncols + i - 1], b = m.rhs[i - 1];
        const double inf = m.inf;
        rowform f = {'N', b, false, 0};
        const bool li = samebits(lo, -inf), ui = samebits(up, inf);
        // A free row: N, or G where its right-hand side makes any row free
        // (at or above 1e16), which the peers' model keeps as the free row
        // it is while it leaves out N rows after the first.
        if (li && ui) {
            if (b >= inftol)
                f.type = 'G';
            return f;
        }
        if (lo == 0 && up == 0) {
            f.type = 'E';
        } else if (li && up == 0) {
            f.type = 'L';
        } else if (lo == 0 && ui) {
            f.type = 'G';
        } else if (up == 0 && !li && std::fabs(lo) > zerotol && std::fabs(lo) < inftol) {
            f = {'L', b, true, -lo};
        } else if (lo == 0 && !ui && std::fabs(up) > zerotol && std::fabs(up) < inftol) {
            f = {'G', b, true, up};
        } else if (!ui && !std::isnan(up)) {
            // The two sides rhs + lo and rhs + up, as an L row at rhs + up.
            f = {'L', b + up, !li, up - lo};
            if (f.ranged && !(f.range > zerotol && f.range < inftol))
                f.why = "bounds";
        } else if (!li && !std::isnan(lo)) {
            f = {'G', b + lo, false, 0};
        } else {
            f.why = "bounds";
        }
        if (!f.why && f.rhs >= inftol)
            f.why = "right-hand side (at or above 1e16 it reads as a free row)";
        return f;
    }

    // ---- columns ----------------------------------------------------------------
    // Whether the column's integrality needs an LI or UI record: an
    // integer column that no marker holds and no BV record makes integer.
    bool needsintrecord(int32_t j, bool insideint) const {
        const int8_t k = kind(j);
        return (k & MPSINP_KIND_INTEGER) && !(k & MPSINP_KIND_BINARY) &&
               !(k & (kindsemicont | kindsemiint)) && !insideint;
    }

    // The bound records of column j, at most five; false with the
    // message when its bounds have no records.
    bool bounds(int32_t j, bool insideint, bound *b, int &n) {
        n = 0;
        const double lo = m.lower[j - 1], up = m.upper[j - 1], inf = m.inf;
        const int8_t k = kind(j);
        const bool li = samebits(lo, -inf), ui = samebits(up, inf);
        const bool integer = (k & MPSINP_KIND_INTEGER) != 0;
        // The bounds that no record gives: [0, inf), and for an integer
        // column that no record named the model's: [0, inf) where the
        // arrays have marker columns (the routine's), [0, 1] where not.
        bool dflt = plainzero(lo) && ui;
        if (integer && !(k & MPSINP_KIND_BOUNDED) && !markercols)
            dflt = plainzero(lo) && up == 1.0;
        const bool intrecord = needsintrecord(j, insideint);
        if (dflt && !(k & MPSINP_KIND_BOUNDED) && !(k & (MPSINP_KIND_BINARY | kindsemicont | kindsemiint)) &&
            !intrecord)
            return true;
        auto add = [&](const char *code, bool has, double v) { b[n++] = {{code[0], code[1], '\0'}, has, v}; };
        auto badbound = [&](const char *what, double v) {
            numberfails(what, 2, j, v, false);
            return false;
        };
        // The lower bound first: a later UP, BV, SC or SI leaves it alone.
        auto lower = [&]() {
            if (li)
                add("MI", false, 0);
            else if (!plainzero(lo))
                add("LO", true, lo);
            return li || lo > -inftol;
        };
        if (k & (MPSINP_KIND_BINARY | kindsemicont | kindsemiint)) {
            if (!lower())
                return badbound("lower bound (at or below -1e16 it reads as infinite)", lo);
            const char *code = (k & MPSINP_KIND_BINARY) ? "BV" : (k & kindsemiint) ? "SI" : "SC";
            if (!ui && !(up < inftol))
                return badbound("upper bound (at or above 1e16 it reads as infinite)", up);
            if (k & MPSINP_KIND_BINARY)
                add(code, true, ui ? 1e30 : up);
            else
                add(code, !ui, up);
        } else if (samebits(lo, up)) {
            add("FX", true, lo);
        } else if (li && ui) {
            add("FR", false, 0);
        } else {
            if (!lower())
                return badbound("lower bound (at or below -1e16 it reads as infinite)", lo);
            if (!ui) {
                if (!(up < inftol))
                    return badbound("upper bound (at or above 1e16 it reads as infinite)", up);
                add("UP", true, up);
            }
            if (n == 0)
                add("PL", false, 0);
        }
        if (intrecord) {
            if (!ui && up < inftol)
                add("UI", true, up);
            else if (!li && lo > -inftol)
                add("LI", true, lo);
            else
                add("UI", true, 1e30);
        }
        return true;
    }

    // ---- the sections ---------------------------------------------------------
    outcome namesection() {
        if (!room())
            return outcome::io;
        nm n;
        setname(n, 0);
        put("NAME");
        if (n.len > 0 || layout == wfree) {
            put("          ");
            put(n.at, n.len);
        }
        if (layout == wfree) {
            for (int col = 14 + n.len; col < 22; ++col)
                *p++ = ' ';
            put(" FREE");
        }
        *p++ = '\n';
        if (m.sense < 0 && !(line("OBJSENSE") && line("    MAX")))
            return outcome::io;
        return outcome::ok;
    }

    outcome rowssection() {
        if (!line("ROWS") || !room())
            return outcome::io;
        nm n;
        setname(n, 1);
        record("N", &n, nullptr, nullptr, nullptr, nullptr);
        for (int32_t i = 1; i <= m.nrows; ++i) {
            const rowform f = form(i);
            if (f.why)
                return numberfails(f.why, 1, i, f.why[0] == 'b' ? m.lower[m.ncols + i - 1] : f.rhs, false);
            if (!room())
                return outcome::io;
            rowname(n, i);
            const char code[2] = {f.type, 0};
            record(code, &n, nullptr, nullptr, nullptr, nullptr);
        }
        return outcome::ok;
    }

    // A marker line named n.
    bool markerline(const nm &n, bool org) {
        if (!room())
            return false;
        nm a, b;
        a.at = "'MARKER'";
        a.len = 8;
        b.at = org ? "'INTORG'" : "'INTEND'";
        b.len = 8;
        record(nullptr, &n, &a, nullptr, &b, nullptr);
        return true;
    }

    // The name of a marker put in before or after column j (j may be 0 or
    // ncols + 1): MARKER, or MARKER1, ... when a column beside it has that
    // name.
    void markername(nm &n, int32_t before, int32_t after) const {
        for (int t = 0;; ++t) {
            n.len = 6;
            std::memcpy(n.own, "MARKER", 6);
            if (t > 0)
                n.len = static_cast<int>(std::to_chars(n.own + 6, n.own + 8, t).ptr - n.own);
            n.at = n.own;
            bool clash = false;
            nm c;
            const int32_t beside[2] = {before, after};
            for (int32_t j : beside)
                if (j >= 1 && j <= m.ncols) {
                    colname(c, j);
                    clash |= c.len == n.len && std::memcmp(c.at, n.at, static_cast<std::size_t>(n.len)) == 0;
                }
            if (!clash || t == 99)
                return;
        }
    }

    // A column between INTORG and INTEND markers: an integer one (a
    // semi-continuous column there is semi-integer).
    bool intrun(int32_t j) const { return (kind(j) & MPSINP_KIND_INTEGER) != 0; }

    // The integer state through the columns of arrays with marker columns
    // (the routine's model), column j's from state, the one before it. A
    // marker column's line sets it for the column after: INTORG when that
    // one is integer. Before any other column (but the first) whose
    // integrality the state does not match, a marker line named as the
    // column before it, which starts no column, sets it (toggle): so every
    // column stands where its kind says, and needs no LI or UI record.
    void markerstate(int32_t j, bool &state, bool &toggle) const {
        toggle = false;
        if (kind(j) & MPSINP_KIND_MARKER) {
            state = j < m.ncols && !(kind(j + 1) & MPSINP_KIND_MARKER) && intrun(j + 1);
            return;
        }
        if (j > 1 && intrun(j) != state) {
            state = intrun(j);
            toggle = true;
        }
    }

    outcome columnssection() {
        if (!line("COLUMNS"))
            return outcome::io;
        nm obj;
        setname(obj, 1);
        bool insideint = false; // the columns now are between INTORG and the next marker
        int64_t e = 0;          // the entry at hand
        nm cn, rn1, rn2;
        num v1, v2;
        for (int32_t j = 1; j <= m.ncols; ++j) {
            const int8_t k = kind(j);
            const int32_t count = m.colcount[j - 1];
            if (markercols && (k & MPSINP_KIND_MARKER)) {
                if (count > 0 || !plainzero(m.cost[j - 1])) {
                    colname(cn, j);
                    why = msgline().text("Marker column with entries can't be written: ").text(cn.at, cn.len);
                    status = -1;
                    return outcome::bad;
                }
                bool toggle;
                markerstate(j, insideint, toggle);
                colname(cn, j);
                if (!markerline(cn, insideint))
                    return outcome::io;
                continue;
            }
            if (markercols) {
                bool toggle;
                markerstate(j, insideint, toggle);
                if (toggle) {
                    colname(cn, j - 1); // the column before: no column starts
                    if (!markerline(cn, insideint))
                        return outcome::io;
                }
            }
            if (insertmarkers && intrun(j) != insideint) {
                nm mk;
                markername(mk, j - 1, j);
                insideint = !insideint;
                if (!markerline(mk, insideint))
                    return outcome::io;
            }
            colname(cn, j);
            // The pairs: the cost and the entries that the readers keep
            // (a value at most 1e-16 in magnitude they take for zero).
            bool any = false, pending = false;
            auto emit = [&]() {
                if (!room())
                    return false;
                record(nullptr, &cn, &rn1, &v1, pending ? &rn2 : nullptr, pending ? &v2 : nullptr);
                return true;
            };
            bool first = true; // the next pair opens a record
            auto pair = [&](const nm &rn, double v, int which, int32_t where) -> outcome {
                if (first) {
                    rn1 = rn;
                    if (outcome o = number(v1, v, which == 0 ? "cost" : "entry", 2, where); o != outcome::ok)
                        return o;
                    first = false;
                    pending = false;
                    return outcome::ok;
                }
                rn2 = rn;
                if (outcome o = number(v2, v, which == 0 ? "cost" : "entry", 2, where); o != outcome::ok)
                    return o;
                pending = true;
                if (!emit())
                    return outcome::io;
                first = true;
                any = true;
                return outcome::ok;
            };
            if (std::fabs(m.cost[j - 1]) > zerotol || std::isnan(m.cost[j - 1]))
                if (outcome o = pair(obj, m.cost[j - 1], 0, j); o != outcome::ok)
                    return o;
            nm rn;
            for (const int64_t end = e + count; e < end; ++e) {
                // The row names are taken in the matrix's order, which is
                // no order of theirs: the offsets of the entries 16 ahead
                // and the names of those 8 ahead are asked for now, so that
                // they are in the cache when their turn comes.
                if (givennames) {
                    if (e + 16 < m.nnz)
                        __builtin_prefetch(m.rownames + (m.rowind[e + 16] - 1));
                    if (e + 8 < m.nnz)
                        __builtin_prefetch(m.names + m.rownames[m.rowind[e + 8] - 1]);
                }
                const double v = m.values[e];
                if (!(std::fabs(v) > zerotol))
                    continue; // not read back: left out
                rowname(rn, m.rowind[e]);
                if (outcome o = pair(rn, v, 1, j); o != outcome::ok)
                    return o;
            }
            if (!first) {
                pending = false;
                if (!emit())
                    return outcome::io;
                any = true;
            }
            if (!any) {
                // A column without entries: its name and a zero cost.
                v1.text[0] = '0';
                v1.len = 1;
                rn1 = obj;
                pending = false;
                if (!emit())
                    return outcome::io;
            }
        }
        if (insertmarkers && insideint) {
            nm mk;
            markername(mk, m.ncols, 0);
            if (!markerline(mk, false))
                return outcome::io;
        }
        return outcome::ok;
    }

    // Records of a set: (row name, value) pairs, two to a record.
    struct pairs {
        writer &w;
        nm set;
        explicit pairs(writer &owner) : w(owner) {}
        bool first = true;
        int count = 0;
        nm n1, n2;
        num v1, v2;
        bool flush() {
            if (first)
                return true;
            if (!w.room())
                return false;
            w.record(nullptr, set.len ? &set : nullptr, &n1, &v1, nullptr, nullptr);
            first = true;
            return true;
        }
        outcome add(const nm &n, double v, const char *what, int which, int32_t k) {
            ++count;
            if (first) {
                n1 = n;
                if (outcome o = w.number(v1, v, what, which, k); o != outcome::ok)
                    return o;
                first = false;
                return outcome::ok;
            }
            n2 = n;
            if (outcome o = w.number(v2, v, what, which, k); o != outcome::ok)
                return o;
            if (!w.room())
                return outcome::io;
            w.record(nullptr, set.len ? &set : nullptr, &n1, &v1, &n2, &v2);
            first = true;
            return outcome::ok;
        }
    };

    // In fixed columns an empty set name leaves field 2 blank; in free
    // format it is left out.
    outcome rhssection() {
        if (!line("RHS"))
            return outcome::io;
        pairs ps(*this);
        setname(ps.set, 2);
        nm n;
        if (!plainzero(m.objrhs)) {
            setname(n, 1);
            if (outcome o = ps.add(n, m.objrhs, "objective RHS", 0, 0); o != outcome::ok)
                return o;
        }
        for (int32_t i = 1; i <= m.nrows; ++i) {
            const rowform f = form(i);
            if (plainzero(f.rhs))
                continue;
            rowname(n, i);
            if (outcome o = ps.add(n, f.rhs, "right-hand side", 1, i); o != outcome::ok)
                return o;
        }
        if (ps.count == 0 && givennames && ps.set.len > 0) {
            // The set's name kept by a record that changes nothing.
            if (m.nrows > 0)
                rowname(n, 1);
            else
                setname(n, 1);
            if (outcome o = ps.add(n, 0.0, "right-hand side", 0, 0); o != outcome::ok)
                return o;
        }
        return ps.flush() ? outcome::ok : outcome::io;
    }

    outcome rangessection() {
        bool any = false;
        for (int32_t i = 1; i <= m.nrows && !any; ++i)
            any = form(i).ranged;
        pairs ps(*this);
        setname(ps.set, 3);
        if (!any && !(givennames && ps.set.len > 0))
            return outcome::ok;
        if (!line("RANGES"))
            return outcome::io;
        nm n;
        for (int32_t i = 1; i <= m.nrows; ++i) {
            const rowform f = form(i);
            if (!f.ranged)
                continue;
            rowname(n, i);
            if (outcome o = ps.add(n, f.range, "range", 1, i); o != outcome::ok)
                return o;
        }
        if (ps.count == 0) {
            // The set's name kept by a range that changes nothing: on an E
            // row, on the objective row, or on a name that no row has,
            // each as long as no other row has that name (the readers
            // would give the range to one of them).
            char made[16] = "NOROW";
            nm at;
            bool found = false;
            int tries = 0;
            for (int32_t i = 1; i <= m.nrows && !found && tries < 16; ++i)
                if (form(i).type == 'E') {
                    ++tries;
                    rowname(at, i);
                    found = rowsnamed(at, i) == 0;
                }
            if (!found) {
                setname(at, 1);
                found = rowsnamed(at, 0) == 0;
            }
            for (int t = 0; !found && t < 1000; ++t) {
                at.at = made;
                at.len = static_cast<int>(std::to_chars(made + 5, made + 8, t).ptr - made);
                nm obj;
                setname(obj, 1);
                found =
                    rowsnamed(at, 0) == 0 &&
                    !(obj.len == at.len && std::memcmp(obj.at, at.at, static_cast<std::size_t>(at.len)) == 0);
            }
            if (outcome o = ps.add(at, 0.0, "range", 0, 0); o != outcome::ok)
                return o;
        }
        return ps.flush() ? outcome::ok : outcome::io;
    }

    // How many rows other than row except have the name n.
    int32_t rowsnamed(const nm &n, int32_t except) const {
        int32_t count = 0;
        nm r;
        for (int32_t i = 1; i <= m.nrows; ++i) {
            if (i == except)
                continue;
            rowname(r, i);
            count += r.len == n.len && std::memcmp(r.at, n.at, static_cast<std::size_t>(n.len)) == 0;
        }
        return count;
    }

    outcome boundssection() {
        nm set;
        setname(set, 4);
        bool header = false;
        bool insideint = false;
        bound b[6];
        int n = 0;
        nm cn;
        num v;
        int written = 0;
        for (int32_t j = 1; j <= m.ncols; ++j) {
            const int8_t k = kind(j);
            if (markercols) {
                bool toggle;
                markerstate(j, insideint, toggle);
                if ((k & MPSINP_KIND_MARKER) && !((k & MPSINP_KIND_BOUNDED) || !plainzero(m.lower[j - 1]) ||
                                                  !samebits(m.upper[j - 1], m.inf)))
                    continue;
            } else if (insertmarkers) {
                insideint = intrun(j);
            }
            if (!bounds(j, insideint, b, n))
                return outcome::bad;
            for (int r = 0; r < n; ++r) {
                if (!header) {
                    if (!line("BOUNDS"))
                        return outcome::io;
                    header = true;
                }
                if (b[r].hasvalue)
                    if (outcome o = number(v, b[r].v, "bound", 2, j); o != outcome::ok)
                        return o;
                if (!room())
                    return outcome::io;
                colname(cn, j);
                record(b[r].code, set.len ? &set : nullptr, &cn, b[r].hasvalue ? &v : nullptr, nullptr,
                       nullptr);
                ++written;
            }
        }
        if (written == 0 && givennames && set.len > 0) {
            // The set's name kept by a bound on a name that no column has:
            // the readers pass it over.
            char made[16] = "NOCOL";
            nm none;
            none.at = made;
            for (int t = 0;; ++t) {
                none.len = static_cast<int>(std::to_chars(made + 5, made + 8, t).ptr - made);
                bool clash = false;
                for (int32_t j = 1; j <= m.ncols && !clash; ++j) {
                    colname(cn, j);
                    clash = cn.len == none.len &&
                            std::memcmp(cn.at, made, static_cast<std::size_t>(none.len)) == 0;
                }
                if (!clash || t == 999)
                    break;
            }
            if (!line("BOUNDS") || !room())
                return outcome::io;
            record("PL", &set, &none, nullptr, nullptr, nullptr);
        }
        return outcome::ok;
    }

    outcome quadsection() {
        if (m.nqnz == 0)
            return outcome::ok;
        if (!line("QUADOBJ"))
            return outcome::io;
        int64_t e = m.nnz;
        nm cn, n1, n2;
        num v1, v2;
        for (int32_t j = 1; j <= m.ncols; ++j) {
            const int32_t c = m.qcolcount[j - 1];
            if (c == 0)
                continue;
            colname(cn, j);
            for (int32_t t = 0; t < c; t += 2, e += 2) {
                colname(n1, m.rowind[e]);
                if (outcome o = number(v1, m.values[e], "quadratic entry", 2, j); o != outcome::ok)
                    return o;
                const bool two = t + 1 < c;
                if (two) {
                    colname(n2, m.rowind[e + 1]);
                    if (outcome o = number(v2, m.values[e + 1], "quadratic entry", 2, j); o != outcome::ok)
                        return o;
                }
                if (!room())
                    return outcome::io;
                record(nullptr, &cn, &n1, &v1, two ? &n2 : nullptr, two ? &v2 : nullptr);
            }
            e -= (c & 1); // the loop stepped past the last entry of an odd count
        }
        return outcome::ok;
    }

    // The whole file in the layout.
    outcome emit() {
        p = reinterpret_cast<char *>(s.buf);
        lim = p + sinkbuffer;
        outcome o;
        if ((o = namesection()) != outcome::ok || (o = rowssection()) != outcome::ok ||
            (o = columnssection()) != outcome::ok || (o = rhssection()) != outcome::ok ||
            (o = rangessection()) != outcome::ok || (o = boundssection()) != outcome::ok ||
            (o = quadsection()) != outcome::ok)
            return o;
        if (!line("ENDATA"))
            return outcome::io;
        s.used = static_cast<std::size_t>(p - reinterpret_cast<char *>(s.buf));
        return outcome::ok;
    }
};

void finish(wresult &r, int32_t status, const msgline &l) {
    r.status = status;
    std::memcpy(r.message, l.buf, sizeof r.message);
}

bool endsgz(const char *path) {
    const std::size_t n = std::strlen(path);
    return n >= 3 && std::memcmp(path + n - 3, ".gz", 3) == 0;
}

// The message of a sink that could not be opened or written: the text,
// then the path as the readers show it: whole up to 80 bytes, else "..."
// and its last bytes that fit, from the first that starts a UTF-8
// character (the file's own name is at the end).
msgline filemessage(const char *text, const char *path) {
    msgline l;
    l.text(text);
    const std::size_t len = std::strlen(path), shown = 80, dots = 3;
    if (len <= shown)
        return l.text(path, static_cast<int>(len));
    std::size_t from = len - (shown - dots);
    while (from < len && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80)
        ++from;
    return l.text("...").text(path + from, static_cast<int>(len - from));
}

} // namespace

void writemps(const wmodel &m, const char *path, int32_t layout, wresult &r) {
    writer w(m);
    std::memset(r.message, ' ', sizeof r.message);
    r.status = 0;
    if (layout != wfixed && layout != wfree && layout != wauto)
        return finish(r, -1,
                      msgline().text("Wrong arguments: the layout is fixed (0), free (1) or auto (2)"));
    if (!w.check())
        return finish(r, w.status, w.why);
    if (const int32_t st = w.uniquenames(); st != 0)
        return finish(r, st, w.why);
    // The layout the names allow.
    int32_t lay = layout;
    if (layout == wauto)
        lay = w.namesfit(wfixed, false) ? wfixed : wfree;
    if (!w.namesfit(lay, true))
        return finish(r, -1, w.why);
    const bool gz = endsgz(path);
    // A stream can't be written twice: a dry run first finds whether fixed
    // columns hold every number.
    switch (sinkopen(w.s, path, gz)) {
    case sinkstatus::ok: break;
    case sinkstatus::memory: return finish(r, -2, msgline().text("Memory allocation"));
    case sinkstatus::toolong: return finish(r, -1, msgline().text("Path too long"));
    default: return finish(r, -1, filemessage("Can't write file: ", path));
    }
    if (layout == wauto && lay == wfixed && w.s.direct) {
        writer dry(m);
        dry.check();
        dry.givennames = w.givennames;
        if (sinkopen(dry.s, path, false, true) != sinkstatus::ok) {
            sinkabandon(w.s);
            return finish(r, -2, msgline().text("Memory allocation"));
        }
        dry.layout = wfixed;
        const outcome o = dry.emit();
        sinkabandon(dry.s);
        if (o == outcome::nofit)
            lay = wfree;
    }
    w.layout = lay;
    outcome o = w.emit();
    if (o == outcome::nofit && layout == wauto && lay == wfixed) {
        if (!sinkrestart(w.s)) {
            sinkabandon(w.s);
            return finish(r, -1, filemessage("Write error: ", path));
        }
        w.status = 0;
        w.layout = wfree;
        if (!w.namesfit(wfree, true)) {
            sinkabandon(w.s);
            return finish(r, -1, w.why);
        }
        o = w.emit();
    }
    if (o != outcome::ok) {
        sinkabandon(w.s);
        if (o == outcome::io)
            return finish(r, -1, filemessage("Write error: ", path));
        return finish(r, -1, w.why);
    }
    if (sinkclose(w.s) != sinkstatus::ok)
        return finish(r, -1, filemessage("Write error: ", path));
    r.layout = w.layout;
}

} // namespace mps
