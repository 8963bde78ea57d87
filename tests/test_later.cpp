// The peers' model's sections: RHS, RANGES and BOUNDS in any order (RHS
// may be missing), OBJNAME, and the later sections: the objective's
// quadratic part as QUADOBJ, QMATRIX or QSECTION in any order, quadratic
// rows (QCMATRIX, QSECTION with a row), SOS sets, cones and indicators.
// Every fixture is read in both layouts (the free one is the fixed one with
// its runs of blanks made one), checked against what it holds, against the
// sizing task's capacities, and the routine's model against mpsinp.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support.h"

using mpstest::call;
using mpstest::join;
using mpstest::more;
using mpstest::rec;
using mpstest::tempfile;

namespace {

// The free layout of a fixed-column file: each run of blanks one blank.
std::string freelayout(const std::string &fixed) {
    // A run of blanks is held back as a flag and written as one blank when the next other
    // character comes. Line feeds are copied like any other character, so a record has the same
    // line number in both layouts, which the refusal test relies on when it expects one line for
    // the two.
    std::string out;
    bool blank = false;
    for (char ch : fixed) {
        if (ch == ' ') {
            blank = true;
            continue;
        }
        // Both branches write one blank, whether the run stands inside a line or at its start: "
        // X         OBJ" becomes " X OBJ". A run before a line feed also leaves one blank, while a
        // run at the very end of the text is dropped, since no character follows to write it.
        if (blank && !out.empty() && out.back() != '\n')
            out += ' ';
        else if (blank && (out.empty() || out.back() == '\n'))
            out += ' '; // a data record starts with a blank
        blank = false;
        out += ch;
    }
    return out;
}

// A read on the peers' model with every group of the later sections
// wanted, each array of capacity k with a guard zone of sentinels.
struct peers {
    // Must stay declared before m: members are built in the order of their declaration, and m's
    // constructor is handed c.
    call c;
    more m;
    // The storage behind the pointers that room puts into m.x. Growing or assigning one of these
    // vectors anywhere else can leave m.x pointing at freed memory, so a change of size goes
    // through room.
    std::vector<int32_t> qcrow, qcstart, qcrowind, qccolind, sospriority, sosstart, sosmember, conestart,
        conemember, indrow, indcol;
    std::vector<double> qcvalue, sosweight, coneparam;
    std::vector<int8_t> sostype, conetype, indvalue;
    // Two numbers for each name, its beginning and its end as offsets into m.names; name() turns a
    // pair back into text.
    std::vector<int64_t> sosnames, conenames;

    // One k serves as the capacity of all seven groups of sizes. Tests that need particular
    // capacities pass 0 and then call room themselves, which replaces both the arrays and the
    // limits.
    peers(int32_t mr, int32_t mc, int32_t mz, int32_t k = 12) : c(mr, mc, mz), m(c) {
        room(k, k, k, k, k, k, k);
    }

    // Sizes the arrays, fills them with sentinels and enters pointers and capacities in m.x. The
    // arguments are the quadratic rows and their entries, the SOS sets and their members, the
    // cones and their members, and the indicators. It may be called again before a read; whatever
    // was in the arrays is lost.
    void room(int32_t qr, int32_t qz, int32_t s, int32_t sz, int32_t k, int32_t kz, int32_t ind) {
        const auto n = [](int32_t v) { return static_cast<std::size_t>(v) + mpstest::guard; };
        qcrow.assign(n(qr), mpstest::isent);
        // A start array has one place more than there are items, because the last one closes the
        // final item: two sets with 2 and 3 members give 0, 2, 5. The same holds for sosstart and
        // conestart.
        qcstart.assign(n(qr + 1), mpstest::isent);
        qcrowind.assign(n(qz), mpstest::isent);
        qccolind.assign(n(qz), mpstest::isent);
        qcvalue.assign(n(qz), mpstest::dsent);
        sostype.assign(n(s), -99);
        sospriority.assign(n(s), mpstest::isent);
        sosstart.assign(n(s + 1), mpstest::isent);
        // Twice the number of sets, as a name takes a beginning and an end.
        sosnames.assign(n(2 * s), mpstest::isent);
        sosmember.assign(n(sz), mpstest::isent);
        sosweight.assign(n(sz), mpstest::dsent);
        conetype.assign(n(k), -99);
        coneparam.assign(n(k), mpstest::dsent);
        conestart.assign(n(k + 1), mpstest::isent);
        conenames.assign(n(2 * k), mpstest::isent);
        conemember.assign(n(kz), mpstest::isent);
        indrow.assign(n(ind), mpstest::isent);
        indcol.assign(n(ind), mpstest::isent);
        indvalue.assign(n(ind), -99);
        mpsinp_extra &x = m.x;
        x.model = MPSINP_MODEL_PEERS;
        x.path = nullptr;
        // The limits told to the reader leave out the guard zone, so a write just past a limit
        // lands on a sentinel still inside the vector, where guardsintact can find it, and not in
        // foreign memory.
        x.maxqcrows = qr, x.maxqcnz = qz, x.maxsos = s, x.maxsosnz = sz, x.maxcones = k, x.maxconenz = kz;
        x.maxind = ind;
        // The pointers are taken after the assigns above, since assign may move a vector's
        // storage.
        x.qcrow = qcrow.data(), x.qcstart = qcstart.data(), x.qcrowind = qcrowind.data();
        x.qccolind = qccolind.data(), x.qcvalue = qcvalue.data();
        x.sostype = sostype.data(), x.sospriority = sospriority.data(), x.sosstart = sosstart.data();
        x.sosmember = sosmember.data(), x.sosweight = sosweight.data(), x.sosnames = sosnames.data();
        x.conetype = conetype.data(), x.coneparam = coneparam.data(), x.conestart = conestart.data();
        x.conemember = conemember.data(), x.conenames = conenames.data();
        x.indrow = indrow.data(), x.indcol = indcol.data(), x.indvalue = indvalue.data();
    }

    // The results stay in c, m and the arrays here, so they can be examined after the temporary
    // file object has gone out of scope. The format is set anew at each read and must be the
    // layout the text is really in.
    void read(const std::string &text, int32_t format) {
        tempfile t(text);
        m.x.format = format;
        c.runmore(t.path(), &m);
    }

    // k counts from 0 and the end offset is one past the last character. For k = 2 the offsets are
    // at[4] and at[5].
    std::string name(const std::vector<int64_t> &at, int k) const {
        return std::string(m.names.data() + at[2 * k], m.names.data() + at[2 * k + 1]);
    }

    // The guard zones of every array past the counts written.
    bool guardsintact() const {
        // The limits are read back from m.x, so the check follows the last call of room.
        const mpsinp_extra &x = m.x;
        // The scan runs from the capacity to the end of the vector. Places between the count read
        // and the capacity are not looked at, so a sentinel overwritten there goes unreported.
        const auto clean = [](const auto &v, int32_t from, auto sentinel) {
            for (std::size_t k = static_cast<std::size_t>(from); k < v.size(); ++k)
                if (v[k] != sentinel)
                    return false;
            return true;
        };
        return c.guardsintact() && m.guardsintact() && clean(qcrow, x.maxqcrows, mpstest::isent) &&
               clean(qcstart, x.maxqcrows + 1, mpstest::isent) && clean(qcvalue, x.maxqcnz, mpstest::dsent) &&
               clean(sosstart, x.maxsos + 1, mpstest::isent) &&
               clean(sosnames, 2 * x.maxsos, int64_t{mpstest::isent}) &&
               clean(sosweight, x.maxsosnz, mpstest::dsent) &&
               clean(conestart, x.maxcones + 1, mpstest::isent) &&
               clean(conemember, x.maxconenz, mpstest::isent) && clean(indvalue, x.maxind, int8_t{-99});
    }
};

// The sizing task on the peers' model.
mpsinp_extra sized(const std::string &text, int32_t format) {
    const tempfile t(text);
    const mpstest::sizetask z(t.path(), format, MPSINP_MODEL_PEERS);
    // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one. After a failure the caller still gets the struct and goes on
    // to compare its counts.
    EXPECT_EQ(z.s.status, 0) << z.s.msg();
    return z.z.x;
}

constexpr int32_t layouts[] = {MPSINP_FIXED, MPSINP_FREE};

// A file in the layout: fixed as written, or its free form.
std::string inlayout(const std::string &fixed, int32_t format) {
    return format == MPSINP_FIXED ? fixed : freelayout(fixed);
}

const char *layoutname(int32_t format) { return format == MPSINP_FIXED ? "fixed" : "free"; }

// Rows LIM1 (L), LIM2 (G), EQ1 (E) and columns X, Y, Z; then the sections
// given after COLUMNS.
std::string lp(std::initializer_list<std::string> after) {
    std::string s = join({"NAME          LATER", "ROWS", " N  OBJ", " L  LIM1", " G  LIM2", " E  EQ1",
                          "COLUMNS", rec("", "X", "OBJ", "1", "LIM1", "1"), rec("", "X", "LIM2", "1"),
                          rec("", "Y", "OBJ", "2", "LIM1", "1"), rec("", "Y", "EQ1", "-1"),
                          rec("", "Z", "OBJ", "-1", "EQ1", "1")});
    // The line feed is added here, so a section has to come without its last one, which is what
    // strip is for. An extra one would put an empty line into the file and shift the line numbers
    // the refusal test expects.
    for (const std::string &l : after)
        s += l + "\n";
    return s + "ENDATA\n";
}

const std::string rhs = join({"RHS", rec("", "RHS", "LIM1", "4", "LIM2", "1"), rec("", "RHS", "EQ1", "7")});
const std::string ranges = join({"RANGES", rec("", "RNG", "LIM1", "2.5")});
// BV makes Z a binary column, the one the indicator records then refer to.
const std::string bounds = join({"BOUNDS", rec(" UP", "BND", "X", "4"), rec(" BV", "BND", "Z")});

std::string strip(std::string s) { // without its last line feed, for lp()
    // Takes off one line feed at most and leaves text without one, or empty text, as it is.
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// The outputs of two reads that must give the same problem.
void expectsamearrays(const call &a, const call &b, const std::string &what) {
    // Non-fatal checks throughout, so one run shows every array that differs and not just the
    // first.
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.nrows, b.nrows) << what;
    EXPECT_EQ(a.ncols, b.ncols) << what;
    EXPECT_EQ(a.nnz, b.nnz) << what;
    EXPECT_EQ(a.nqcols, b.nqcols) << what;
    EXPECT_EQ(a.nqnz, b.nqnz) << what;
    // The entries; past them the peers' model may have used the arrays'
    // room as working storage.
    const auto used = [](const auto &v, const call &c) {
        // After a successful read the first nnz + nqnz places are compared: with lp's 5 linear
        // entries and the 5 of quadobj that is 10. After a failed read the counts mean nothing
        // here, so the whole array is compared, which asks two failing reads to leave the same
        // contents.
        const std::size_t n = c.status == 0 ? static_cast<std::size_t>(c.nnz + c.nqnz) : v.size();
        return std::vector<typename std::decay_t<decltype(v)>::value_type>(v.begin(), v.begin() + n);
    };
    EXPECT_EQ(used(a.rowind, a), used(b.rowind, b)) << what;
    EXPECT_EQ(used(a.values, a), used(b.values, b)) << what;
    // From here on whole arrays are compared, not just the part up to the number of rows or
    // columns, so a stray write by one of the two reads shows up too. Both calls therefore have to
    // be built with the same capacities.
    EXPECT_EQ(a.rhs, b.rhs) << what;
    EXPECT_EQ(a.lower, b.lower) << what;
    EXPECT_EQ(a.upper, b.upper) << what;
    EXPECT_EQ(a.colcount, b.colcount) << what;
    EXPECT_EQ(a.qcolcount, b.qcolcount) << what;
    EXPECT_EQ(a.cost, b.cost) << what;
}

// The quadratic part as a map (column, row) -> value, from the arrays.
std::map<std::pair<int, int>, double> quadpart(const call &c) {
    std::map<std::pair<int, int>, double> q;
    // The quadratic entries follow the linear ones in the same two arrays, and ri and val count
    // from 1. With nnz = 5 the first quadratic entry is number 6.
    int p = c.nnz + 1;
    // The entries stand column by column, so p simply runs on while qcolcount says how many belong
    // to column j. Entries at the same place are added up, and a stored zero still makes a key, so
    // two maps are equal only if the stored places agree as well as the values.
    for (int j = 1; j <= c.ncols; ++j)
        for (int k = 0; k < c.qcolcount[j - 1]; ++k, ++p)
            q[{j, c.ri(p)}] += c.val(p);
    return q;
}

// mpsinp and the second routine on its own model read a file alike,
// whatever sections it holds.
void routineunchanged(const std::string &text, const std::string &what) {
    // The text must be in the fixed layout, as the second read is told so. It may be a file that
    // is refused: then the statuses, the arrays and the messages have to agree, and nothing is
    // expected about success.
    tempfile t(text);
    call a(10, 10, 60), b(10, 10, 60);
    a.run(t.path());
    more m(b);
    m.x.model = MPSINP_MODEL_ROUTINE;
    m.x.path = nullptr;
    m.x.format = MPSINP_FIXED;
    b.runmore(t.path(), &m);
    expectsamearrays(a, b, what + " (routine's model)");
    EXPECT_EQ(a.message, b.message) << what;
    // The counts of the later sections must stay 0 on the routine's own model even where the file
    // holds such sections.
    EXPECT_EQ(m.x.nsos + m.x.nqcrows + m.x.ncones + m.x.nind, 0) << what;
}

// A read of the fixture in both layouts, checked by check; the sizing task
// gives exactly the counts read, and the routine's model is mpsinp's.
template <typename F> void eachlayout(const std::string &fixed, const std::string &what, F check) {
    // An ASSERT that fails here leaves this function alone, without the remaining layout and the
    // comparison with mpsinp, and the calling test goes on. An ASSERT inside check returns from
    // check only, so the sizing comparisons below still run.
    for (int32_t format : layouts) {
        const std::string text = inlayout(fixed, format);
        const std::string w = what + " (" + layoutname(format) + ")";
        peers p(10, 10, 60);
        p.read(text, format);
        ASSERT_EQ(p.c.status, 0) << w << ": " << p.c.msg() << " / " << p.m.x.reason;
        EXPECT_TRUE(p.guardsintact()) << w;
        check(p, w);
        const mpsinp_extra z = sized(text, format);
        EXPECT_EQ(z.maxqcrows, p.m.x.nqcrows) << w;
        EXPECT_EQ(z.maxqcnz, p.m.x.nqcnz) << w;
        EXPECT_EQ(z.maxsos, p.m.x.nsos) << w;
        EXPECT_EQ(z.maxsosnz, p.m.x.nsosnz) << w;
        EXPECT_EQ(z.maxcones, p.m.x.ncones) << w;
        EXPECT_EQ(z.maxconenz, p.m.x.nconenz) << w;
        EXPECT_EQ(z.maxind, p.m.x.nind) << w;
        // The bytes for names need only be enough, so this is a lower limit, whereas the counts
        // above must match exactly.
        EXPECT_GE(z.namebytes, p.m.x.namelen) << w;
        // At the sized capacities, exactly, the read succeeds alike.
        peers q(z.maxrows, z.maxcols, z.maxnz, 0);
        // Replaces the zero capacities the constructor was given. With the limits equal to the
        // counts, a reader that needs even one spare place would fail here or touch a guard zone,
        // although it passed with the roomy arrays above.
        q.room(z.maxqcrows, z.maxqcnz, z.maxsos, z.maxsosnz, z.maxcones, z.maxconenz, z.maxind);
        q.read(text, format);
        EXPECT_EQ(q.c.status, 0) << w << " at the sized capacities: " << q.c.msg() << " / " << q.m.x.reason;
        EXPECT_TRUE(q.guardsintact()) << w;
        EXPECT_EQ(quadpart(q.c), quadpart(p.c)) << w;
    }
    routineunchanged(fixed, what);
}

// The first set has a priority and weights, while the second leaves out its priority and its first
// weight, which are then read as 0. Members keep the order of the file, so the second set is Y, Z,
// X, or 2, 3, 1.
TEST(Later, SosSets) {
    const std::string file = lp({strip(rhs), strip(bounds), "SOS", rec(" S1", "set1", "", "5"),
                                 rec("", "X", "", "1.5"), rec("", "Y", "", "2"), rec(" S2", "set2"),
                                 rec("", "Y"), rec("", "Z", "", "3"), rec("", "X", "", "4")});
    eachlayout(file, "SOS", [](const peers &p, const std::string &w) {
        const mpsinp_extra &x = p.m.x;
        ASSERT_EQ(x.nsos, 2) << w;
        ASSERT_EQ(x.nsosnz, 5) << w;
        EXPECT_EQ(std::vector<int8_t>(p.sostype.begin(), p.sostype.begin() + 2), (std::vector<int8_t>{1, 2}))
            << w;
        EXPECT_EQ(p.sospriority[0], 5) << w;
        EXPECT_EQ(p.sospriority[1], 0) << w;
        // Set 1 has the places 0 and 1, set 2 the places 2 to 4; the last number equals nsosnz.
        EXPECT_EQ(std::vector<int32_t>(p.sosstart.begin(), p.sosstart.begin() + 3),
                  (std::vector<int32_t>{0, 2, 5}))
            << w;
        EXPECT_EQ(std::vector<int32_t>(p.sosmember.begin(), p.sosmember.begin() + 5),
                  (std::vector<int32_t>{1, 2, 2, 3, 1}))
            << w;
        EXPECT_EQ(std::vector<double>(p.sosweight.begin(), p.sosweight.begin() + 5),
                  (std::vector<double>{1.5, 2, 0, 3, 4}))
            << w;
        EXPECT_EQ(p.name(p.sosnames, 0), "set1") << w;
        EXPECT_EQ(p.name(p.sosnames, 1), "set2") << w;
        // The column names end before the sets' names; the set names
        // after them are still where setnames says.
        EXPECT_EQ(p.m.col(3), "Z") << w;
        EXPECT_EQ(p.m.set(4), "BND") << w;
        EXPECT_EQ(x.notes & MPSINP_NOTE_HEADER, 0) << w;
    });
}

TEST(Later, QuadraticRowsAsQcmatrixAndAsQsection) {
    // QCMATRIX gives both halves of the matrix, so X Y and Y X each have a record. The second
    // matrix also has two entries in one record.
    const std::string qcmatrix = lp({strip(rhs), "QCMATRIX   LIM1", rec("", "X", "X", "2"),
                                     rec("", "X", "Y", "1"), rec("", "Y", "X", "1"), "QCMATRIX   LIM2",
                                     rec("", "Y", "Y", "3", "Z", "-1"), rec("", "Z", "Y", "-1")});
    // QSECTION gives one half, and the reader adds the mirror of each entry off the diagonal: X X
    // and X Y become three entries, as do Y Y and Y Z. That makes the same 6 as the QCMATRIX form,
    // so one check serves both.
    const std::string qsection = lp({strip(rhs), "QSECTION   LIM1", rec("", "X", "X", "2", "Y", "1"),
                                     "QSECTION   LIM2", rec("", "Y", "Y", "3"), rec("", "Y", "Z", "-1")});
    const auto check = [](const peers &p, const std::string &w) {
        const mpsinp_extra &x = p.m.x;
        ASSERT_EQ(x.nqcrows, 2) << w;
        ASSERT_EQ(x.nqcnz, 6) << w;
        EXPECT_EQ(p.qcrow[0], 1) << w; // LIM1
        EXPECT_EQ(p.qcrow[1], 2) << w; // LIM2
        EXPECT_EQ(std::vector<int32_t>(p.qcstart.begin(), p.qcstart.begin() + 3),
                  (std::vector<int32_t>{0, 3, 6}))
            << w;
        // Each row's matrix, whole: (i, j) -> value.
        for (int k = 0; k < 2; ++k) {
            // Collected in a map because the two forms may store a row's entries in different
            // orders. The places e count from 0, while the row and column numbers stored in them
            // count from 1.
            std::map<std::pair<int, int>, double> q;
            for (int e = p.qcstart[k]; e < p.qcstart[k + 1]; ++e)
                q[{p.qcrowind[e], p.qccolind[e]}] += p.qcvalue[e];
            const std::map<std::pair<int, int>, double> want =
                k == 0 ? std::map<std::pair<int, int>, double>{{{1, 1}, 2}, {{1, 2}, 1}, {{2, 1}, 1}}
                       : std::map<std::pair<int, int>, double>{{{2, 2}, 3}, {{2, 3}, -1}, {{3, 2}, -1}};
            EXPECT_EQ(q, want) << w << " row " << k;
        }
        // The objective has no quadratic part.
        EXPECT_EQ(p.c.nqnz, 0) << w;
    };
    eachlayout(qcmatrix, "QCMATRIX", check);
    eachlayout(qsection, "QSECTION with a row", check);
}

TEST(Later, Cones) {
    // The headers cover a parameter of zero, no parameter and a parameter that matters. In the
    // second the type stands where the other two have the number, and the parameter is read as 0.
    const std::string file =
        lp({strip(rhs), "CSECTION      K1        0.0       QUAD", rec("", "Z"), rec("", "X"), rec("", "Y"),
            "CSECTION      K2        RQUAD", rec("", "X"), rec("", "Y"), rec("", "Z"),
            "CSECTION      K3        0.25      PPOW", rec("", "X"), rec("", "Y"), rec("", "Z")});
    eachlayout(file, "CSECTION", [](const peers &p, const std::string &w) {
        const mpsinp_extra &x = p.m.x;
        ASSERT_EQ(x.ncones, 3) << w;
        ASSERT_EQ(x.nconenz, 9) << w;
        EXPECT_EQ(std::vector<int8_t>(p.conetype.begin(), p.conetype.begin() + 3),
                  (std::vector<int8_t>{MPSINP_CONE_QUAD, MPSINP_CONE_RQUAD, MPSINP_CONE_PPOW}))
            << w;
        EXPECT_EQ(std::vector<double>(p.coneparam.begin(), p.coneparam.begin() + 3),
                  (std::vector<double>{0, 0, 0.25}))
            << w;
        EXPECT_EQ(std::vector<int32_t>(p.conestart.begin(), p.conestart.begin() + 4),
                  (std::vector<int32_t>{0, 3, 6, 9}))
            << w;
        // Members are kept in the order of the file, Z, X, Y, and not sorted by column number.
        EXPECT_EQ(std::vector<int32_t>(p.conemember.begin(), p.conemember.begin() + 3),
                  (std::vector<int32_t>{3, 1, 2}))
            << w;
        EXPECT_EQ(p.name(p.conenames, 0), "K1") << w;
        EXPECT_EQ(p.name(p.conenames, 2), "K3") << w;
    });
}

TEST(Later, Indicators) {
    // The last record gives no value and is read as 1, as the expected 1, 0, 1 shows.
    const std::string file = lp({strip(rhs), strip(bounds), "INDICATORS", rec(" IF", "LIM1", "Z", "1"),
                                 rec(" IF", "LIM2", "Z", "0"), rec(" IF", "EQ1", "Z")});
    eachlayout(file, "INDICATORS", [](const peers &p, const std::string &w) {
        ASSERT_EQ(p.m.x.nind, 3) << w;
        EXPECT_EQ(std::vector<int32_t>(p.indrow.begin(), p.indrow.begin() + 3),
                  (std::vector<int32_t>{1, 2, 3}))
            << w;
        EXPECT_EQ(std::vector<int32_t>(p.indcol.begin(), p.indcol.begin() + 3),
                  (std::vector<int32_t>{3, 3, 3}))
            << w;
        EXPECT_EQ(std::vector<int8_t>(p.indvalue.begin(), p.indvalue.begin() + 3),
                  (std::vector<int8_t>{1, 0, 1}))
            << w;
    });
}

// The objective's quadratic part in its forms: every one gives the arrays
// that QUADOBJ in column order gives, byte for byte, or (entries in
// another order within a column) the same matrix.
const std::string quadobj = join({"QUADOBJ", rec("", "X", "X", "2", "Y", "1"),
                                  rec("", "Y", "Y", "4", "Z", "0.5"), rec("", "Z", "Z", "1")});

TEST(Later, ObjectiveQuadraticPartInEveryForm) {
    // One way of writing the matrix that quadobj holds, with entries 2, 1, 4, 0.5 and 1.
    struct form {
        const char *what;
        std::string section;
        bool sameorder; // the same order within each column as QUADOBJ
    };
    // The whole forms, QMATRIX and QCMATRIX, have 7 values that fold into the same 5 entries. In
    // the fully shuffled case the extra Y X value of 0 is added to the 1 already given, and in the
    // last case 0.25 + 0.75 makes 1 exactly in binary, so exact comparison is sound.
    const form forms[] = {
        {"QMATRIX",
         join({"QMATRIX", rec("", "X", "X", "2", "Y", "1"), rec("", "Y", "X", "1", "Y", "4"),
               rec("", "Y", "Z", "0.5"), rec("", "Z", "Y", "0.5", "Z", "1")}),
         true},
        {"QSECTION OBJ",
         join({"QSECTION      OBJ", rec("", "X", "X", "2", "Y", "1"), rec("", "Y", "Y", "4", "Z", "0.5"),
               rec("", "Z", "Z", "1")}),
         true},
        {"QCMATRIX OBJ",
         join({"QCMATRIX      OBJ", rec("", "X", "X", "2", "Y", "1"), rec("", "Y", "X", "1"),
               rec("", "Y", "Y", "4", "Z", "0.5"), rec("", "Z", "Y", "0.5", "Z", "1")}),
         true},
        {"QUADOBJ, the columns' records shuffled",
         join({"QUADOBJ", rec("", "Z", "Z", "1"), rec("", "X", "X", "2"), rec("", "Y", "Y", "4", "Z", "0.5"),
               rec("", "X", "Y", "1")}),
         true},
        {"QUADOBJ, every entry shuffled, some above the diagonal",
         join({"QUADOBJ", rec("", "Z", "Y", "0.5"), rec("", "Y", "X", "1"), rec("", "Z", "Z", "1"),
               rec("", "Y", "Y", "4", "X", "0"), rec("", "X", "X", "2")}),
         false},
        {"QUADOBJ, an entry given in two parts",
         join({"QUADOBJ", rec("", "X", "X", "2", "Y", "0.25"), rec("", "Y", "Y", "4", "Z", "0.5"),
               rec("", "Z", "Z", "1"), rec("", "X", "Y", "0.75")}),
         true},
    };
    for (int32_t format : layouts) {
        // The reference is read in the same layout as the forms compared with it, and with the
        // same capacities, which expectsamearrays needs.
        peers ref(10, 10, 60);
        ref.read(inlayout(lp({strip(rhs), strip(quadobj)}), format), format);
        ASSERT_EQ(ref.c.status, 0) << ref.c.msg();
        EXPECT_EQ(ref.c.nqnz, 5);
        EXPECT_EQ(ref.c.nqcols, 3);
        // The same as the routine's QUADOBJ.
        tempfile t(lp({strip(rhs), strip(quadobj)}));
        // This read uses the fixed text in both rounds of the loop, whatever the layout of ref.
        call routine(10, 10, 60);
        routine.run(t.path());
        EXPECT_EQ(quadpart(ref.c), quadpart(routine));
        EXPECT_EQ(ref.c.qcolcount, routine.qcolcount);
        // Row numbers are compared in their stored order, linear and quadratic, which the map from
        // quadpart cannot show.
        EXPECT_EQ(std::vector<int32_t>(ref.c.rowind.begin(), ref.c.rowind.begin() + ref.c.nnz + ref.c.nqnz),
                  std::vector<int32_t>(routine.rowind.begin(),
                                       routine.rowind.begin() + routine.nnz + routine.nqnz));
        for (const form &f : forms) {
            const std::string w = std::string(f.what) + " (" + layoutname(format) + ")";
            const std::string fixed = lp({strip(rhs), strip(f.section)});
            peers p(10, 10, 60);
            p.read(inlayout(fixed, format), format);
            ASSERT_EQ(p.c.status, 0) << w << ": " << p.c.msg() << " / " << p.m.x.reason;
            EXPECT_EQ(p.m.x.notes & MPSINP_NOTE_ASYMMETRIC, 0) << w;
            EXPECT_EQ(quadpart(p.c), quadpart(ref.c)) << w;
            EXPECT_EQ(p.c.qcolcount, ref.c.qcolcount) << w;
            EXPECT_EQ(p.c.nqnz, ref.c.nqnz) << w;
            EXPECT_EQ(p.c.nqcols, ref.c.nqcols) << w;
            // Where the order within a column may differ, the checks above on the matrix and its
            // counts are all that can be asked; comparing the arrays place by place would fail.
            if (f.sameorder)
                expectsamearrays(p.c, ref.c, w);
            routineunchanged(fixed, w);
        }
    }
}

TEST(Later, QmatrixWhosePairsDifferIsNotedAndReadAsTheirMean) {
    for (int32_t format : layouts) {
        peers p(10, 10, 60);
        p.read(inlayout(lp({strip(rhs), "QMATRIX", rec("", "X", "X", "2", "Y", "1"), rec("", "Y", "X", "3"),
                            rec("", "Y", "Z", "5")}),
                        format),
               format);
        ASSERT_EQ(p.c.status, 0) << p.c.msg();
        EXPECT_NE(p.m.x.notes & MPSINP_NOTE_ASYMMETRIC, 0);
        // X Y is 1 and Y X is 3, which gives 2. Y Z is 5 with no Z Y, so the missing one counts as
        // 0 and the mean is 2.5.
        const std::map<std::pair<int, int>, double> want = {{{1, 1}, 2}, {{1, 2}, 2}, {{2, 3}, 2.5}};
        EXPECT_EQ(quadpart(p.c), want) << layoutname(format);
        // An entry given above the diagonal alone (its mirror below it
        // missing): the same, from the other side, with the entries of a
        // column in the order they first came.
        peers q(10, 10, 60);
        q.read(inlayout(lp({strip(rhs), "QMATRIX", rec("", "X", "X", "2", "Y", "1"), rec("", "Y", "X", "3"),
                            rec("", "Z", "Y", "5", "X", "4"), rec("", "Z", "Z", "1")}),
                        format),
               format);
        ASSERT_EQ(q.c.status, 0) << q.c.msg();
        EXPECT_NE(q.m.x.notes & MPSINP_NOTE_ASYMMETRIC, 0);
        // Z X is 4 with no X Z and Z Y is 5 with no Y Z, so they give 2 and 2.5, stored under the
        // lower column number as (1, 3) and (2, 3).
        const std::map<std::pair<int, int>, double> mirrored = {
            {{1, 1}, 2}, {{1, 2}, 2}, {{1, 3}, 2}, {{2, 3}, 2.5}, {{3, 3}, 1}};
        EXPECT_EQ(quadpart(q.c), mirrored) << layoutname(format);
        EXPECT_EQ(q.c.nqnz, 5) << layoutname(format);
    }
}

// QMATRIX in column order is met entry by entry as it is read; any other
// order is sorted at the section's end. Each case reads as its hand-worked
// matrix, and as the same records read in the reverse order, which never
// keeps column order: the same entries, counts and notes.
TEST(Later, QmatrixInColumnOrderReadsAsInAnyOther) {
    struct entry {
        const char *col, *row, *value;
    };
    using matrix = std::map<std::pair<int, int>, double>;
    // One list of records with what both orders of reading must give.
    struct qcase {
        const char *what;
        std::vector<entry> records;
        // Empty where no matrix is worked out by hand; the case then only asks that the two orders
        // agree.
        std::optional<matrix> want; // (column, row) -> value, row >= column
        int64_t asymmetric;         // times MPSINP_NOTE_ASYMMETRIC is noted
    };
    const std::vector<entry> symmetric = {{"X", "X", "2"}, {"X", "Y", "1"},   {"Y", "X", "1"},
                                          {"Y", "Y", "4"}, {"Y", "Z", "0.5"}, {"Z", "Y", "0.5"},
                                          {"Z", "Z", "1"}};
    std::vector<entry> thenleft = symmetric;
    thenleft.push_back({"X", "Z", "6"}); // column X again after Z: the order left, Z's mirror missing
    // The note goes by the totals of a pair, not by single records: X Y given twice as 1 matches Y
    // X given as 2 and is not noted. In the case that comes to 0, 1 and -1 differ and are noted,
    // and the entry is dropped. In the last case 1.5e308 twice exceeds the largest double, yet the
    // two are equal, so no note is expected.
    const qcase cases[] = {
        {"symmetric", symmetric, matrix{{{1, 1}, 2}, {{1, 2}, 1}, {{2, 2}, 4}, {{2, 3}, 0.5}, {{3, 3}, 1}},
         0},
        {"a pair that differs",
         {{"X", "X", "2"}, {"X", "Y", "1"}, {"Y", "X", "3"}, {"Y", "Y", "4"}},
         matrix{{{1, 1}, 2}, {{1, 2}, 2}, {{2, 2}, 4}},
         1},
        {"the order left after the mirrors met their entries", thenleft,
         matrix{{{1, 1}, 2}, {{1, 2}, 1}, {{1, 3}, 3}, {{2, 2}, 4}, {{2, 3}, 0.5}, {{3, 3}, 1}}, 1},
        {"an entry given twice",
         {{"X", "X", "2"}, {"X", "Y", "1"}, {"X", "Y", "1"}, {"Y", "X", "2"}, {"Y", "Y", "4"}},
         matrix{{{1, 1}, 2}, {{1, 2}, 2}, {{2, 2}, 4}},
         0},
        {"a mirror without its entry",
         {{"X", "X", "2"}, {"Y", "X", "3"}, {"Y", "Y", "4"}},
         matrix{{{1, 1}, 2}, {{1, 2}, 1.5}, {{2, 2}, 4}},
         1},
        {"an entry without its mirror",
         {{"X", "X", "2"}, {"X", "Y", "1"}, {"Y", "Y", "4"}},
         matrix{{{1, 1}, 2}, {{1, 2}, 0.5}, {{2, 2}, 4}},
         1},
        {"rows falling within a column",
         {{"X", "X", "2"},
          {"X", "Z", "1"},
          {"X", "Y", "5"},
          {"Y", "X", "5"},
          {"Y", "Y", "4"},
          {"Z", "X", "1"},
          {"Z", "Z", "1"}},
         matrix{{{1, 1}, 2}, {{1, 2}, 5}, {{1, 3}, 1}, {{2, 2}, 4}, {{3, 3}, 1}},
         0},
        {"a pair that comes to 0, the only entry of its column: left out",
         {{"X", "Y", "1"}, {"Y", "X", "-1"}, {"Y", "Y", "4"}},
         matrix{{{2, 2}, 4}},
         1},
        {"a pair whose sum overflows",
         {{"X", "X", "1"}, {"X", "Y", "1.5e308"}, {"Y", "X", "1.5e308"}},
         std::nullopt,
         0},
    };
    // Turns the flag into the index of its place in notecount and noteline: a flag of 8, for
    // instance, would give 3.
    const int bit = std::countr_zero(static_cast<uint32_t>(MPSINP_NOTE_ASYMMETRIC));
    for (int32_t format : layouts)
        for (const qcase &q : cases) {
            const std::string w = std::string(q.what) + " (" + layoutname(format) + ")";
            // The line feed goes before each record and not after it, so the text ends without
            // one, as lp needs.
            std::string forward = "QMATRIX", backward = "QMATRIX";
            for (std::size_t k = 0; k < q.records.size(); ++k) {
                // b is taken from the other end of the list: with 7 records, k = 0 pairs the first
                // with the seventh.
                const entry &e = q.records[k], &b = q.records[q.records.size() - 1 - k];
                forward += "\n" + rec("", e.col, e.row, e.value);
                backward += "\n" + rec("", b.col, b.row, b.value);
            }
            peers p(10, 10, 60), r(10, 10, 60);
            p.read(inlayout(lp({strip(rhs), forward}), format), format);
            r.read(inlayout(lp({strip(rhs), backward}), format), format);
            ASSERT_EQ(p.c.status, 0) << w << ": " << p.c.msg();
            ASSERT_EQ(r.c.status, 0) << w << ": " << r.c.msg();
            if (q.want) {
                EXPECT_EQ(quadpart(p.c), *q.want) << w;
            }
            EXPECT_EQ(quadpart(p.c), quadpart(r.c)) << w;
            EXPECT_EQ(p.c.nqnz, r.c.nqnz) << w;
            EXPECT_EQ(p.c.nqcols, r.c.nqcols) << w;
            EXPECT_EQ(p.c.qcolcount, r.c.qcolcount) << w;
            EXPECT_EQ(p.m.x.notecount[bit], q.asymmetric) << w;
            EXPECT_EQ(r.m.x.notecount[bit], q.asymmetric) << w;
            // The line noted must not depend on the order of the records. Where column order is
            // left, the record without a mirror comes last going forward and first going backward,
            // so its own line could not satisfy this check.
            EXPECT_EQ(p.m.x.noteline[bit], r.m.x.noteline[bit]) << w;
            EXPECT_TRUE(p.guardsintact()) << w;
        }
}

// The linear sections in any order, RHS missing: the same problem as in
// the usual order.
TEST(Later, LinearSectionsInAnyOrder) {
    const std::string usual = lp({strip(rhs), strip(ranges), strip(bounds)});
    const std::string norhs = lp({strip(ranges), strip(bounds)});
    // A right-hand side of 0 written out, for comparison with a file that has no RHS section at
    // all.
    const std::string zerorhs = lp({"RHS", rec("", "RHS", "LIM1", "0"), strip(ranges), strip(bounds)});
    // text is the file under test and same the file in the usual order that has to read alike.
    struct ordercase {
        const char *what;
        std::string text, same;
    };
    // The cases without RHS are compared with files that have the section, either with a zero in
    // it or as a bare header, so a missing RHS must mean the same as an empty one.
    const ordercase cases[] = {
        {"RANGES after BOUNDS", lp({strip(rhs), strip(bounds), strip(ranges)}), usual},
        {"BOUNDS, RHS, RANGES", lp({strip(bounds), strip(rhs), strip(ranges)}), usual},
        {"RANGES, BOUNDS, RHS, then QUADOBJ", lp({strip(ranges), strip(bounds), strip(rhs), strip(quadobj)}),
         lp({strip(rhs), strip(ranges), strip(bounds), strip(quadobj)})},
        {"no RHS", norhs, zerorhs},
        {"no section after COLUMNS", lp({}), lp({"RHS"})},
        {"no RHS, then SOS", lp({strip(bounds), "SOS", rec(" S1", "s"), rec("", "X")}),
         lp({"RHS", strip(bounds), "SOS", rec(" S1", "s"), rec("", "X")})},
    };
    for (const ordercase &k : cases)
        for (int32_t format : layouts) {
            const std::string w = std::string(k.what) + " (" + layoutname(format) + ")";
            peers a(10, 10, 60), b(10, 10, 60);
            a.read(inlayout(k.text, format), format);
            b.read(inlayout(k.same, format), format);
            ASSERT_EQ(a.c.status, 0) << w << ": " << a.c.msg() << " / " << a.m.x.reason;
            ASSERT_EQ(b.c.status, 0) << w;
            expectsamearrays(a.c, b.c, w);
            EXPECT_EQ(a.m.x.notes & MPSINP_NOTE_HEADER, 0) << w;
            // The sizing task has to find the same room for entries whatever the order of the
            // sections.
            EXPECT_EQ(sized(inlayout(k.text, format), format).maxnz,
                      sized(inlayout(k.same, format), format).maxnz)
                << w;
            routineunchanged(k.text, w);
        }
}

// What the peers' model refuses, with the line and the reason.
TEST(Later, RefusedWithAReason) {
    // line is the line at which the read must stop, counted from 1 over the whole file.
    struct refusal {
        const char *what;
        std::string text;
        int64_t line;
        const char *reason; // a part of it
    };
    const refusal cases[] = {
        {"a second RHS section", lp({strip(rhs), strip(bounds), "RHS", rec("", "RHS", "LIM1", "2")}), 19,
         "a second RHS section"},
        {"BOUNDS after SOS", lp({strip(rhs), "SOS", rec(" S1", "s"), rec("", "X"), strip(bounds)}), 19,
         "BOUNDS section after"},
        {"QMATRIX after QUADOBJ", lp({strip(rhs), strip(quadobj), "QMATRIX", rec("", "X", "X", "2")}), 20,
         "QMATRIX after another"},
        {"an SOS member before its set", lp({strip(rhs), "SOS", rec("", "X", "", "1")}), 17, "before the S1"},
        {"a cone without a type", lp({strip(rhs), "CSECTION      K1        0.0       CIRCLE", rec("", "X")}),
         16, "without a cone type"},
        {"an indicator without IF", lp({strip(rhs), "INDICATORS", rec(" XX", "LIM1", "Z", "1")}), 17,
         "start with IF"},
    };
    for (const refusal &k : cases)
        for (int32_t format : layouts) {
            const std::string w = std::string(k.what) + " (" + layoutname(format) + ")";
            peers p(10, 10, 60);
            p.read(inlayout(k.text, format), format);
            EXPECT_EQ(p.c.status, -1) << w;
            // One number serves both layouts, because the free form keeps the line feeds.
            EXPECT_EQ(p.m.x.line, k.line) << w;
            EXPECT_NE(std::string(p.m.x.reason).find(k.reason), std::string::npos)
                << w << ": " << p.m.x.reason;
            EXPECT_TRUE(p.guardsintact()) << w;
            // The routine's own model need not refuse these files; it has to treat them exactly as
            // mpsinp does.
            routineunchanged(k.text, w);
        }
}

TEST(Later, CapacitiesOfTheExtraHoldOrTheReadFails) {
    const std::string file =
        lp({strip(rhs), "SOS", rec(" S1", "s1"), rec("", "X"), rec("", "Y"), rec(" S2", "s2"), rec("", "Z")});
    peers p(10, 10, 60, 0);
    // The sets themselves fit, two of two, so it is the third member that breaks a limit, and the
    // reason has to name the members.
    p.room(0, 0, 2, 2, 0, 0, 0); // room for two members, three given
    p.read(file, MPSINP_FIXED);
    EXPECT_EQ(p.c.status, -1);
    EXPECT_NE(std::string(p.m.x.reason).find("SOS members"), std::string::npos) << p.m.x.reason;
    EXPECT_TRUE(p.guardsintact());
    // Not wanted (no arrays): read and counted, nothing written.
    peers q(10, 10, 60, 0);
    q.room(0, 0, 0, 0, 0, 0, 0);
    // A null sostype is what marks the SOS group as not wanted; with the array present, capacities
    // too small are an error, as the read above shows. It is cleared after room, because room sets
    // the pointer again.
    q.m.x.sostype = nullptr;
    q.read(file, MPSINP_FIXED);
    EXPECT_EQ(q.c.status, 0) << q.c.msg();
    EXPECT_EQ(q.m.x.nsos, 2);
    EXPECT_EQ(q.m.x.nsosnz, 3);
    EXPECT_TRUE(q.guardsintact());
}

TEST(Later, ObjnameChoosesTheObjectiveRow) {
    // COST1 comes first, so a reader that ignored OBJNAME and took the first N row would give a
    // cost of 1 and not 5. COST1 must then count neither as a row nor in nnz.
    const std::string file = "NAME          ON\nOBJNAME\n    COST2\n" +
                             join({"ROWS", " N  COST1", " L  LIM1", " N  COST2", "COLUMNS",
                                   rec("", "X", "COST1", "1", "LIM1", "1"), rec("", "X", "COST2", "5"), "RHS",
                                   rec("", "RHS", "LIM1", "4"), "ENDATA"});
    for (int32_t format : layouts) {
        peers p(10, 10, 60);
        p.read(inlayout(file, format), format);
        ASSERT_EQ(p.c.status, 0) << p.c.msg() << " / " << p.m.x.reason;
        EXPECT_EQ(p.c.nrows, 1) << layoutname(format); // LIM1 alone
        EXPECT_EQ(p.c.cost[0], 5.0) << layoutname(format);
        EXPECT_EQ(p.c.nnz, 1) << layoutname(format);
        EXPECT_EQ(p.m.set(1), "COST2") << layoutname(format);
    }
}

// A small equality-constrained QP, min 1/2 x'Qx + c'x subject to Ax = b,
// written with its quadratic part as QUADOBJ, QSECTION and QMATRIX: each
// read gives the same optimum, solved from the KKT system.
std::vector<double> kktsolve(const call &c) {
    // Solves Qx + A'v = -c together with Ax = b as one linear system of n + m unknowns. Every row
    // is taken as an equality and the bounds of the columns are not used, so it suits only
    // problems of that kind. The system must not be singular, since no pivot is tested for zero.
    const int n = c.ncols, m = c.nrows, k = n + m;
    // k rows of k + 1 numbers, the last column being the right-hand side. For 3 columns and 2 rows
    // that is 5 by 6.
    std::vector<double> a(static_cast<std::size_t>(k * (k + 1)), 0.0);
    auto at = [&](int i, int j) -> double & { return a[static_cast<std::size_t>(i * (k + 1) + j)]; };
    int p = c.nnz + 1;
    for (int j = 0; j < n; ++j)
        for (int e = 0; e < c.qcolcount[j]; ++e, ++p) {
            const int i = c.ri(p) - 1;
            at(i, j) += c.val(p);
            // The arrays hold one half of Q, so an entry off the diagonal is put in twice; one on
            // the diagonal is not, or it would be doubled.
            if (i != j)
                at(j, i) += c.val(p);
        }
    int q = 1;
    for (int j = 0; j < n; ++j) {
        for (int e = 0; e < c.colcount[j]; ++e, ++q) {
            // A goes below Q and its transpose to the right of Q, which keeps the system
            // symmetric.
            at(n + c.ri(q) - 1, j) = c.val(q);
            at(j, n + c.ri(q) - 1) = c.val(q);
        }
        at(j, k) = -c.cost[j];
    }
    for (int i = 0; i < m; ++i)
        at(n + i, k) = c.rhs[i];
    // Clears the column above the pivot as well as below, so a diagonal matrix is left and no back
    // substitution is needed. The search for a pivot is necessary, not just more accurate: the
    // lower right block starts as zeros.
    for (int col = 0; col < k; ++col) { // Gaussian elimination with partial pivoting
        int piv = col;
        for (int r = col + 1; r < k; ++r)
            if (std::fabs(at(r, col)) > std::fabs(at(piv, col)))
                piv = r;
        for (int j = 0; j <= k; ++j)
            std::swap(at(col, j), at(piv, j));
        for (int r = 0; r < k; ++r)
            if (r != col) {
                // The factor is taken before the row is changed, as the first step of the loop
                // below overwrites at(r, col). Starting at col is enough, because the pivot row is
                // already zero to the left of it.
                const double f = at(r, col) / at(col, col);
                for (int j = col; j <= k; ++j)
                    at(r, j) -= f * at(col, j);
            }
    }
    // The unknowns after the first n are the multipliers of the rows, which the caller does not
    // need.
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        x[static_cast<std::size_t>(j)] = at(j, k) / at(j, j);
    return x;
}

TEST(Later, AQpInEachFormSolvesToTheSameOptimum) {
    // Ends after RHS without ENDATA, which each form supplies after its own quadratic section. The
    // rows say x + y = 3 and y + z = 2.
    const std::string head =
        join({"NAME          EQP", "ROWS", " N  OBJ", " E  C1", " E  C2", "COLUMNS",
              rec("", "X", "OBJ", "-1", "C1", "1"), rec("", "Y", "OBJ", "-2", "C1", "1"),
              rec("", "Y", "C2", "1"), rec("", "Z", "C2", "1"), "RHS", rec("", "RHS", "C1", "3", "C2", "2")});
    // Three ways to write Q with 4, 2 and 6 on the diagonal and 1 for the pair X and Y. The second
    // has its records out of column order and gives the pair as Y X.
    const std::string forms[] = {
        join({"QUADOBJ", rec("", "X", "X", "4", "Y", "1"), rec("", "Y", "Y", "2"), rec("", "Z", "Z", "6"),
              "ENDATA"}),
        join({"QSECTION      OBJ", rec("", "Z", "Z", "6"), rec("", "Y", "X", "1"), rec("", "Y", "Y", "2"),
              rec("", "X", "X", "4"), "ENDATA"}),
        join({"QMATRIX", rec("", "X", "X", "4", "Y", "1"), rec("", "Y", "X", "1", "Y", "2"),
              rec("", "Z", "Z", "6"), "ENDATA"}),
    };
    std::vector<double> first;
    for (const std::string &f : forms)
        for (int32_t format : layouts) {
            peers p(10, 10, 60);
            p.read(inlayout(head + f, format), format);
            ASSERT_EQ(p.c.status, 0) << p.c.msg();
            const std::vector<double> x = kktsolve(p.c);
            // The constraints hold at the optimum.
            EXPECT_NEAR(x[0] + x[1], 3.0, 1e-12);
            EXPECT_NEAR(x[1] + x[2], 2.0, 1e-12);
            // The first solution becomes the reference, so in that round the loop below compares
            // it with itself; the later rounds test across forms and layouts. Only the value
            // checked after the loops ties it to a result found independently.
            if (first.empty())
                first = x;
            for (std::size_t j = 0; j < x.size(); ++j)
                EXPECT_NEAR(x[j], first[j], 1e-12) << f;
        }
    // By hand: with x = 3 - y and z = 2 - y the objective is
    // 5y^2 - 22y + 27, least at y = 2.2.
    EXPECT_NEAR(first[1], 2.2, 1e-12);
}

} // namespace
