// roundtrip.h - the writer's round trip, shared by the unit tests and the
// fuzzing target: a file read by the second reading routine with names and
// kinds, written by the writer, read again, compared bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "entry/run.h"
#include "output/writer.h"

namespace mpsrt {

// What one read gave: the twenty outputs and the extra's names, kinds,
// sense and objective RHS.
struct model {
    int32_t status = -1, nrows = 0, ncols = 0, nnz = 0, nqcols = 0, nqnz = 0;
    int32_t formatread = 0;
    std::string message;
    std::vector<int32_t> rowind, colcount, qcolcount;
    std::vector<double> values, rhs, lower, upper, cost;
    std::vector<char> names;
    std::vector<int64_t> rownames, colnames;
    int64_t setnames[6] = {};
    int64_t namelen = 0;
    std::vector<int8_t> colkind;
    double objrhs = 0;
    int32_t sense = 1;
    double inf = 1e30;
    int32_t readwith = 0; // the model read: 0 the routine's, 1 the peers'

    std::string row(int32_t i) const { return piece(rownames[i - 1], rownames[i]); }
    std::string col(int32_t j) const { return piece(colnames[j - 1], colnames[j]); }
    std::string set(int k) const { return piece(setnames[k], setnames[k + 1]); }
    std::string piece(int64_t a, int64_t b) const {
        return std::string(names.data() + a, static_cast<std::size_t>(b - a));
    }
};

// Reads path (or the bytes in, under the name path) with the second
// reading routine in the layout asked for: capacities and name room from
// its sizing task, then the call. extra: false for the first routine
// (mpsinp itself: no names, kinds or OBJSENSE).
//
// model: MPSINP_MODEL_ROUTINE (0), or the peers' model (1) where the
// library has it (MPSINP_MODEL_PEERS); with another model and no such
// member the reading is refused (status -9).
inline model readmodel(const std::string &path, int32_t format = MPSINP_AUTO, double inf = 1e30,
                       const mps::bytes *in = nullptr, bool extra = true, int32_t readmodel = 0) {
    model m;
    m.inf = inf;
    m.readwith = readmodel;
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, path.data(), path.size() < sizeof fname ? path.size() : sizeof fname);
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    int32_t one[6] = {}, cap[3] = {};
    double d[4] = {};
    mpsinp_extra z{};
    z.size = sizeof z;
    z.task = MPSINP_SIZE;
    z.format = extra ? format : MPSINP_FIXED;
#ifdef MPSINP_MODEL_PEERS
    z.model = readmodel;
#else
    if (readmodel != 0) {
        m.status = -9;
        return m;
    }
#endif
    int32_t status = -1;
    const mps::args sa = {&ft,   &one[0], &one[1], &one[2], &one[3], &one[4], &one[5], &d[0], &d[1],   &d[2],
                          &d[3], &one[0], &one[1], &inf,    &cap[0], &cap[1], &cap[2], &d[0], &status, &mt};
    mps::runmore(sa, &z, nullptr, in);
    if (status != 0) {
        m.status = status;
        m.message.assign(msg, MPSINP_TEXTLEN);
        return m;
    }
    const int32_t mr = z.maxrows, mc = z.maxcols, mz = z.maxnz;
    const auto n = [](int64_t v) { return static_cast<std::size_t>(v) + 1; };
    m.rowind.resize(n(mz));
    m.values.resize(n(mz));
    m.rhs.resize(n(mr));
    m.lower.resize(n(int64_t{mr} + mc));
    m.upper.resize(n(int64_t{mr} + mc));
    m.colcount.resize(n(mc));
    m.qcolcount.resize(n(mc));
    m.cost.resize(n(mc));
    m.names.resize(n(z.namebytes));
    m.rownames.resize(n(mr));
    m.colnames.resize(n(mc));
    m.colkind.resize(n(mc));
    mpsinp_extra x{};
    x.size = sizeof x;
    x.task = MPSINP_READ;
    x.format = format;
    x.names = m.names.data();
    x.namecap = z.namebytes;
    x.rownames = m.rownames.data();
    x.colnames = m.colnames.data();
    x.colkind = m.colkind.data();
#ifdef MPSINP_MODEL_PEERS
    x.model = readmodel;
#endif
    const mps::args a = {&ft,
                         &m.nrows,
                         &m.ncols,
                         &m.nnz,
                         &m.nqcols,
                         &m.nqnz,
                         m.rowind.data(),
                         m.values.data(),
                         m.rhs.data(),
                         m.lower.data(),
                         m.upper.data(),
                         m.colcount.data(),
                         m.qcolcount.data(),
                         &inf,
                         &mr,
                         &mc,
                         &mz,
                         m.cost.data(),
                         &m.status,
                         &mt};
    mps::runmore(a, extra ? &x : nullptr, nullptr, in);
    m.message.assign(msg, MPSINP_TEXTLEN);
    if (m.status != 0)
        return m;
    const auto r = static_cast<std::size_t>(m.nrows), c = static_cast<std::size_t>(m.ncols);
    m.rowind.resize(static_cast<std::size_t>(m.nnz) + static_cast<std::size_t>(m.nqnz));
    m.values.resize(m.rowind.size());
    m.rhs.resize(r);
    m.lower.resize(r + c);
    m.upper.resize(r + c);
    m.colcount.resize(c);
    m.qcolcount.resize(c + 1);
    m.cost.resize(c);
    if (extra) {
        m.rownames.resize(r + 1);
        m.colnames.resize(c + 1);
        m.colkind.resize(c);
        for (int k = 0; k < 6; ++k)
            m.setnames[k] = x.setnames[k];
        m.namelen = x.namelen;
        m.names.resize(static_cast<std::size_t>(x.namelen));
        m.objrhs = x.objrhs;
        m.sense = x.sense;
        m.formatread = x.formatread;
    } else {
        m.rownames.clear();
        m.colnames.clear();
        m.colkind.clear();
        m.names.clear();
    }
    return m;
}

// The writer's model over m's arrays; names and kinds when m has them.
inline mps::wmodel wmodelof(const model &m) {
    mps::wmodel w;
    w.nrows = m.nrows;
    w.ncols = m.ncols;
    w.nnz = m.nnz;
    w.nqnz = m.nqnz;
    w.rowind = m.rowind.data();
    w.values = m.values.data();
    w.rhs = m.rhs.data();
    w.lower = m.lower.data();
    w.upper = m.upper.data();
    w.colcount = m.colcount.data();
    w.qcolcount = m.qcolcount.data();
    w.cost = m.cost.data();
    w.inf = m.inf;
    if (!m.rownames.empty()) {
        w.names = m.names.data();
        w.rownames = m.rownames.data();
        w.colnames = m.colnames.data();
        w.setnames = m.setnames;
        w.namelen = m.namelen;
        w.colkind = m.colkind.data();
    }
    w.objrhs = m.objrhs;
    w.sense = m.sense;
    w.peers = m.readwith == 1;
    return w;
}

// Writes m to path; the writer's outcome.
inline mps::wresult writemodel(const model &m, const std::string &path, int32_t layout = mps::wauto) {
    mps::wresult r;
    mps::writemps(wmodelof(m), path.c_str(), layout, r);
    return r;
}

inline bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <class T> bool samebits(const std::vector<T> &a, const std::vector<T> &b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// What differs between a (the first reading) and b (the reading of its
// written file): "" when nothing does. The one difference allowed: a
// column free in a without a bound record (a column of an F row, which
// takes its free bounds from the reader) is named by the FR record that
// gives them in b, so b's kind has MPSINP_KIND_BOUNDED too.
inline std::string differ(const model &a, const model &b) {
    if (a.status != 0 || b.status != 0)
        return "status " + std::to_string(a.status) + " and " + std::to_string(b.status) + ": " + b.message;
    if (a.nrows != b.nrows || a.ncols != b.ncols || a.nnz != b.nnz || a.nqcols != b.nqcols ||
        a.nqnz != b.nqnz)
        return "counts";
    if (!samebits(a.rowind, b.rowind))
        return "rowind";
    if (!samebits(a.values, b.values))
        return "values";
    if (!samebits(a.rhs, b.rhs))
        return "rhs";
    if (!samebits(a.lower, b.lower))
        return "lower";
    if (!samebits(a.upper, b.upper))
        return "upper";
    if (!samebits(a.colcount, b.colcount))
        return "colcount";
    if (!samebits(a.qcolcount, b.qcolcount))
        return "qcolcount";
    if (!samebits(a.cost, b.cost))
        return "cost";
    if (a.colkind.size() != b.colkind.size())
        return "colkind";
    for (std::size_t j = 0; j < a.colkind.size(); ++j) {
        const bool fcol =
            !(a.colkind[j] & MPSINP_KIND_BOUNDED) && a.lower[j] == -a.inf && a.upper[j] == a.inf;
        const int8_t mask = fcol ? static_cast<int8_t>(~MPSINP_KIND_BOUNDED) : static_cast<int8_t>(~0);
        if ((a.colkind[j] & mask) != (b.colkind[j] & mask))
            return "colkind of column " + std::to_string(j + 1);
    }
    if (!a.rownames.empty()) {
        for (int32_t i = 1; i <= a.nrows; ++i)
            if (a.row(i) != b.row(i))
                return "name of row " + std::to_string(i);
        for (int32_t j = 1; j <= a.ncols; ++j)
            if (a.col(j) != b.col(j))
                return "name of column " + std::to_string(j);
        for (int k = 0; k < 5; ++k)
            if (a.set(k) != b.set(k))
                return "set name " + std::to_string(k) + " '" + a.set(k) + "' '" + b.set(k) + "'";
    }
    if (!same(a.objrhs, b.objrhs))
        return "objrhs";
    if (a.sense != b.sense)
        return "sense";
    return "";
}

} // namespace mpsrt
