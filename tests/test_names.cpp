// test_names.cpp - packing of names, bucket range, storing, indexing and
// look-up in both forms of a table, and the chain lengths of large tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "input/names.h"
#include "support.h"

using mpstest::pad;

namespace {

// A name table of capacity n over storage of its own, laid out as the
// routine's scratch tables are (element 0 unused), with as many buckets as
// its capacity until a test sets others. add stores a name; chain, index
// and seal lay out the entries 1 to m stored so far.
struct table {
    std::vector<uint32_t> names;
    std::vector<int32_t> next, head;
    std::vector<uint64_t> scratch;
    mps::nametab t;
    int32_t m = 0; // the highest entry stored
    explicit table(int32_t n)
        : names(2 * static_cast<std::size_t>(n) + 1), next(static_cast<std::size_t>(n) + 1, 0),
          head(static_cast<std::size_t>(n) + 1, 0), scratch(static_cast<std::size_t>(n) + 1) {
        t = {names.data(), next.data(), head.data(), n, n, false};
    }
    void add(int32_t i, const std::string &name) {
        mps::putname(t, i, pad(name, 8).data());
        m = std::max(m, i);
    }
    void chain() { mps::chain(t, m); }
    void index() { mps::index(t, m, scratch.data()); }
    void seal(int32_t upto) { mps::seal(t, upto, scratch.data()); }
    int32_t find(const std::string &name) const { return mps::lookup(t, pad(name, 8).data()); }
};

uint32_t bytes(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

TEST(Names, PackingPutsTheFirstCharacterInTheLowestByte) {
    struct packcase {
        std::string name;
        uint32_t w1, w2;
    };
    const packcase cases[] = {
        {"ABCDEFGH", bytes('A', 'B', 'C', 'D'), bytes('E', 'F', 'G', 'H')},
        {"COST    ", 0x54534F43u, 0x20202020u},
        {"        ", 0x20202020u, 0x20202020u},
        {"X1      ", bytes('X', '1', ' ', ' '), 0x20202020u},
        {"    ABCD", 0x20202020u, bytes('A', 'B', 'C', 'D')},
        {"\xff\x80\x01 z~\x7f\xfe", bytes(0xff, 0x80, 0x01, ' '), bytes('z', '~', 0x7f, 0xfe)},
        {std::string("A\0B\0\0\0\0\0", 8), bytes('A', 0, 'B', 0), 0u},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.name.size(), 8u);
        for (int32_t n : {1, 7, 1000, INT32_MAX}) {
            uint32_t w1 = 0, w2 = 0;
            mps::packhash(c.name.data(), n, w1, w2);
            EXPECT_EQ(w1, c.w1) << c.name;
            EXPECT_EQ(w2, c.w2) << c.name;
        }
    }
}

TEST(Names, BucketIsInOneToN) {
    std::mt19937 rng(7);
    std::vector<std::string> names = {"        ", "COST    ", "\xff\xff\xff\xff\xff\xff\xff\xff",
                                      std::string(8, '\0')};
    for (int k = 0; k < 2000; ++k) {
        std::string s(8, ' ');
        for (auto &ch : s)
            ch = static_cast<char>(rng() & 0xff);
        names.push_back(s);
    }
    for (int32_t n : {1, 2, 3, 7, 64, 100, 65536, 1000003, (1 << 30) + 1, INT32_MAX - 1, INT32_MAX}) {
        int32_t lo = INT32_MAX, hi = 0;
        for (const auto &nm : names) {
            uint32_t w1, w2;
            int32_t b = mps::packhash(nm.data(), n, w1, w2);
            lo = std::min(lo, b);
            hi = std::max(hi, b);
            // the same name always hashes alike
            uint32_t v1, v2;
            ASSERT_EQ(mps::packhash(nm.data(), n, v1, v2), b);
        }
        EXPECT_GE(lo, 1) << "n = " << n;
        EXPECT_LE(hi, n) << "n = " << n;
        if (n <= 64) { // 2000 names reach every bucket of a small table
            std::vector<bool> seen(static_cast<std::size_t>(n) + 1);
            for (const auto &nm : names) {
                uint32_t w1, w2;
                seen[static_cast<std::size_t>(mps::packhash(nm.data(), n, w1, w2))] = true;
            }
            EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), n) << "n = " << n;
        }
    }
}

struct lookupcase {
    const char *what;
    int32_t n;
    std::vector<std::pair<int32_t, std::string>> added;   // entry number, name
    std::vector<std::pair<std::string, int32_t>> queries; // name, entry found
};

TEST(Names, LookupFindsWhatACallerEntered) {
    const std::vector<lookupcase> cases = {
        {"the name entered last wins",
         10,
         {{1, "R1"}, {2, "R2"}, {3, "R1"}, {4, "R3"}, {5, "R1"}},
         {{"R1", 5}, {"R2", 2}, {"R3", 4}, {"R4", 0}}},
        {"upper and lower case differ",
         10,
         {{1, "cost"}, {2, "COST"}, {3, "Cost"}},
         {{"cost", 1}, {"COST", 2}, {"Cost", 3}, {"cOST", 0}}},
        {"short names equal themselves padded; a leading blank is another name",
         10,
         {{1, "X1"}, {2, " X1"}, {3, "  X1"}},
         {{"X1      ", 1}, {"X1", 1}, {" X1", 2}, {"  X1    ", 3}, {"   X1", 0}}},
        {
            "every one of the eight characters counts",
            20,
            {{1, "ABCDEFGH"},
             {2, "ABCDEFGI"},
             {3, "BBCDEFGH"},
             {4, "EFGHABCD"},
             {5, "ABCD"},
             {6, "    ABCD"}},
            {{"ABCDEFGH", 1},
             {"ABCDEFGI", 2},
             {"BBCDEFGH", 3},
             {"EFGHABCD", 4},
             {"ABCD", 5},
             {"    ABCD", 6},
             {"ABCDEFG", 0},
             {"ABCDEFGG", 0}},
        },
        {"characters k and k + 4 exchanged are other names",
         100,
         {{1, "C0000001"}, {2, "C0010000"}, {3, "C1000000"}, {4, "X1"}, {5, "1X"}},
         {{"C0000001", 1}, {"C0010000", 2}, {"C1000000", 3}, {"C0001000", 0}, {"X1", 4}, {"1X", 5}}},
        {"one bucket", 1, {{1, "ONLY"}}, {{"ONLY", 1}, {"OTHER", 0}, {"", 0}}},
        {"nothing entered", 5, {}, {{"A", 0}, {"", 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        table tb(c.n);
        for (const auto &[i, name] : c.added)
            tb.add(i, name);
        // Chained with one bucket per place of the capacity, then indexed
        // (one bucket per entry), then sealed: all three answer alike.
        tb.chain();
        for (const auto &[name, want] : c.queries)
            EXPECT_EQ(tb.find(name), want) << "\"" << name << "\"";
        tb.index();
        EXPECT_EQ(tb.t.n, static_cast<int32_t>(c.added.size()));
        EXPECT_FALSE(tb.t.sealed);
        for (const auto &[name, want] : c.queries)
            EXPECT_EQ(tb.find(name), want) << "\"" << name << "\" indexed";
        if (c.added.empty())
            continue; // no bucket to seal
        tb.seal(static_cast<int32_t>(c.added.size()));
        ASSERT_TRUE(tb.t.sealed);
        for (const auto &[name, want] : c.queries)
            EXPECT_EQ(tb.find(name), want) << "\"" << name << "\" sealed";
    }
}

TEST(Names, NulIsACharacterNotAnEnd) {
    table tb(10);
    std::string withnul("X1\0\0\0\0\0\0", 8);
    mps::putname(tb.t, 1, withnul.data());
    tb.m = 1;
    tb.chain();
    EXPECT_EQ(mps::lookup(tb.t, withnul.data()), 1);
    EXPECT_EQ(tb.find("X1"), 0) << "X1 with blanks is another name than X1 with NULs";
}

TEST(Names, EmptyTableFindsNothing) {
    // capacity 0: no bucket to look at, so the tables must not be touched
    mps::nametab t = {nullptr, nullptr, nullptr, 0, 0, false};
    for (const char *nm : {"        ", "COST    ", "X1      "})
        EXPECT_EQ(mps::lookup(t, nm), 0) << nm;
}

std::string numbered(const char *fmt, int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, fmt, k);
    return pad(buf, 8);
}

int32_t bucket(const std::string &name, int32_t n) {
    uint32_t w1, w2;
    return mps::packhash(pad(name, 8).data(), n, w1, w2);
}

// With capacity 1 every name hashes to bucket 1; the one entry is found
// and no other name is.
TEST(Names, CapacityOne) {
    table tb(1);
    tb.add(1, "ONLY");
    tb.chain();
    EXPECT_EQ(tb.find("ONLY"), 1);
    for (int k = 1; k <= 1000; ++k) {
        std::string nm = numbered("N%d", k);
        ASSERT_EQ(bucket(nm, 1), 1) << nm;
        ASSERT_EQ(tb.find(nm), 0) << nm;
    }
}

// Names chosen to share one bucket, entered among others in mixed order:
// each is found under its own number, and a name of that bucket that was
// never entered is not found.
TEST(Names, NamesSharingABucketAreFoundUnderTheirOwnNumbers) {
    for (int32_t n : {30, 997, 100000}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const int32_t target = bucket("SHARED", n);
        std::vector<std::string> same, other;
        for (int k = 0; same.size() < 13 || other.size() < 12; ++k) {
            std::string nm = numbered("S%d", k);
            (bucket(nm, n) == target ? same : other).push_back(nm);
        }
        same.resize(13);
        other.resize(12);
        std::string absent = same.back(); // in the bucket, never entered
        same.pop_back();
        table tb(n);
        std::vector<std::pair<std::string, int32_t>> entered;
        int32_t i = 0;
        for (std::size_t k = 0; k < std::max(same.size(), other.size()); ++k) {
            if (k < other.size())
                entered.push_back({other[k], ++i});
            if (k < same.size())
                entered.push_back({same[k], ++i});
        }
        std::reverse(entered.begin(), entered.end());
        for (auto &[nm, num] : entered)
            tb.add(num, nm);
        tb.chain();
        for (auto &[nm, num] : entered)
            EXPECT_EQ(tb.find(nm), num) << nm;
        EXPECT_EQ(tb.find(absent), 0) << absent;
    }
}

// The chains of a full table: entering names 1 to n into a table of
// capacity n, every entry is in exactly one chain, every name is found, and
// the chains stay short.
struct chainstats {
    int32_t longest = 0;
    int64_t occupied = 0, entries = 0;
    double mean() const {
        return occupied ? static_cast<double>(entries) / static_cast<double>(occupied) : 0.0;
    }
};

chainstats walk(const table &tb) {
    chainstats s;
    std::vector<char> seen(static_cast<std::size_t>(tb.t.n) + 1, 0);
    for (int32_t b = 1; b <= tb.t.n; ++b) {
        int32_t len = 0;
        for (int32_t i = tb.t.head[b]; i != 0; i = tb.t.next[i]) {
            EXPECT_GE(i, 1);
            EXPECT_LE(i, tb.t.n);
            if (seen[static_cast<std::size_t>(i)]++ || ++len > tb.t.n) {
                ADD_FAILURE() << "entry " << i << " met twice";
                return s;
            }
        }
        if (len > 0)
            ++s.occupied;
        s.entries += len;
        s.longest = std::max(s.longest, len);
    }
    return s;
}

TEST(Names, ChainsOfAMillionNames) {
    const int32_t n = 1000000;
    struct style {
        const char *what, *fmt;
    };
    for (const style st : {style{"C0000001..C1000000", "C%07d"}, style{"x1..x1000000", "x%d"}}) {
        SCOPED_TRACE(st.what);
        table tb(n);
        for (int32_t k = 1; k <= n; ++k)
            tb.add(k, numbered(st.fmt, k));
        tb.chain();
        chainstats s = walk(tb);
        EXPECT_EQ(s.entries, n) << "every entry in exactly one chain";
        int misses = 0;
        for (int32_t k = 1; k <= n; ++k)
            if (tb.find(numbered(st.fmt, k)) != k && ++misses <= 5)
                ADD_FAILURE() << numbered(st.fmt, k) << " not found as " << k;
        EXPECT_EQ(misses, 0);
        std::cout << "[ chains   ] " << st.what << " in " << n << " buckets: " << s.occupied
                  << " buckets used, mean chain " << s.mean() << ", longest " << s.longest << "\n";
        std::string key = st.fmt[0] == 'C' ? "C7" : "x";
        ::testing::Test::RecordProperty(key + "_occupied", std::to_string(s.occupied));
        ::testing::Test::RecordProperty(key + "_mean", std::to_string(s.mean()));
        ::testing::Test::RecordProperty(key + "_longest", std::to_string(s.longest));
        EXPECT_LT(s.mean(), 2.0);
        EXPECT_LT(s.longest, 16);
    }
}

// Names a million at a time in the shapes models use (a letter and a
// fixed-width number, a bare or padded number, a number between letters,
// two numbers, hexadecimal): each spreads over the buckets as a random
// hash would, 1.5 names compared per look-up that finds its name. A hash
// that folds the characters poorly shows on one of these shapes first.
TEST(Names, EveryNamingShapeSpreadsEvenly) {
    const int32_t n = 1000000;
    const char *shapes[] = {"R%07d", "x%d",  "%08d", "%d",     "%dZ", "%dZZ",
                            "Z%dZ",  "N%dA", "%x",   "AB%06d", "2D"};
    std::vector<int32_t> count(static_cast<std::size_t>(n) + 1);
    for (const char *shape : shapes) {
        SCOPED_TRACE(shape);
        const bool grid = std::strcmp(shape, "2D") == 0; // X<i>_<j>, 1000 by 1000
        std::fill(count.begin(), count.end(), 0);
        for (int k = 0; k < n; ++k) {
            char buf[16];
            if (grid)
                std::snprintf(buf, sizeof buf, "X%d_%d", k / 1000, k % 1000);
            else
                std::snprintf(buf, sizeof buf, shape, k);
            ++count[static_cast<std::size_t>(bucket(buf, n))];
        }
        int64_t compared = 0; // over all names: the place of each in its chain
        int32_t longest = 0;
        for (int32_t c : count) {
            compared += static_cast<int64_t>(c) * (c + 1) / 2;
            longest = std::max(longest, c);
        }
        const double perhit = static_cast<double>(compared) / n;
        EXPECT_LT(perhit, 1.53);
        EXPECT_LT(longest, 16);
    }
}

// One bucket holds every name, so the chain order decides: a name entered
// again is found under its last number wherever it stands in the chain,
// also when the first two entries both hold it, and a name never entered
// is not found at any chain length.
TEST(Names, OneChainNewestFirst) {
    struct step {
        std::string name; // entered as the next entry
        std::vector<std::pair<std::string, int32_t>> finds;
    };
    const step steps[] = {
        {"A", {{"A", 1}, {"B", 0}}},
        {"A", {{"A", 2}, {"B", 0}}},           // first and second entry both hold A
        {"B", {{"A", 2}, {"B", 3}, {"C", 0}}}, // A second in the chain
        {"C", {{"A", 2}, {"B", 3}, {"C", 4}}}, // A third
        {"B", {{"B", 5}, {"A", 2}, {"C", 4}, {"D", 0}}},
        {"A", {{"A", 6}, {"B", 5}, {"C", 4}, {"D", 0}}},
    };
    // Storage for six entries, but a single bucket: every name hashes to 1.
    table one(6);
    one.t.n = 1;
    int32_t i = 0;
    for (const step &s : steps) {
        one.add(++i, s.name);
        one.chain(); // the chain of entries 1 to i, newest first
        for (const auto &[name, want] : s.finds)
            EXPECT_EQ(one.find(name), want) << name << " after " << i << " entries";
    }
}

// Sealing lays the chains out in bucket order: bucket b at positions
// head[b - 1] + 1 .. head[b] of next, holding the entries of its chain in
// the chain's order (newest first), every entry once; every name entered,
// and every other, is then found as before. Tables full and partly filled,
// with one bucket, three, and many, with names entered more than once.
TEST(Names, SealedTableKeepsEveryChainInOrder) {
    struct sealcase {
        const char *what;
        int32_t n, buckets, m; // storage for n entries, buckets, entries
        const char *fmt;
        int every; // every such entry repeats the name of an earlier one
    };
    const sealcase cases[] = {
        {"one bucket", 1, 1, 1, "A%d", 0},
        {"one bucket, names again", 6, 1, 6, "A%d", 2},
        {"three buckets", 3, 3, 3, "%dX", 0},
        {"partly filled, names again", 1000, 1000, 700, "R%07d", 7},
        {"nothing entered", 50, 50, 0, "x%d", 0},
        {"full, short names", 100000, 100000, 100000, "x%d", 0},
        {"full, long names again", 40000, 40000, 40000, "C%07d", 5},
    };
    for (const sealcase &c : cases) {
        SCOPED_TRACE(c.what);
        table tb(c.n);
        tb.t.n = c.buckets;
        std::vector<std::string> names;
        for (int32_t i = 1; i <= c.m; ++i) {
            const bool again = c.every != 0 && i % c.every == 0;
            std::string nm = again ? names[static_cast<std::size_t>((i - 1) / 2)] : numbered(c.fmt, i);
            names.push_back(nm);
            tb.add(i, names.back());
        }
        tb.chain();
        const int32_t n = tb.t.n;
        std::vector<std::vector<int32_t>> chains(static_cast<std::size_t>(n) + 1);
        for (int32_t b = 1; b <= n; ++b)
            for (int32_t i = tb.t.head[b]; i != 0; i = tb.t.next[i])
                chains[static_cast<std::size_t>(b)].push_back(i);
        std::vector<std::string> queries = names;
        for (int k = 0; k < 200; ++k)
            queries.push_back(numbered("absent%d", k));
        std::vector<int32_t> found;
        for (const auto &q : queries)
            found.push_back(tb.find(q));

        tb.seal(c.m);
        ASSERT_TRUE(tb.t.sealed);
        EXPECT_EQ(tb.t.head[0], 0);
        EXPECT_EQ(tb.t.head[n], c.m);
        for (int32_t b = 1; b <= n; ++b) {
            const int32_t lo = tb.t.head[b - 1], hi = tb.t.head[b];
            ASSERT_LE(lo, hi) << "bucket " << b;
            const std::vector<int32_t> laid(tb.t.next + lo + 1, tb.t.next + hi + 1);
            ASSERT_EQ(laid, chains[static_cast<std::size_t>(b)]) << "bucket " << b;
        }
        int wrong = 0;
        for (std::size_t k = 0; k < queries.size(); ++k)
            if (tb.find(queries[k]) != found[k] && ++wrong <= 5)
                ADD_FAILURE() << queries[k] << ": " << tb.find(queries[k]) << ", chained " << found[k];
        EXPECT_EQ(wrong, 0);
    }
}

// Indexing a table whose capacity is far above its entries: one bucket per
// entry, whatever the capacity, chained below largetable entries and sealed
// from there on when scratch is given; every name is found as the chains
// over the full capacity find it, a name stored twice under its later
// number; and no place of the storage past what m entries need is written
// (head[0..m], next[1..m], the first 2m name words), so the pages a caller's
// generous capacity adds are never touched.
TEST(Names, IndexingUsesWhatTheEntriesNeedOnly) {
    struct indexcase {
        const char *what;
        int32_t cap, m;
        const char *fmt;
        bool scratch;
    };
    const indexcase cases[] = {
        {"small, chained", 5000, 300, "R%07d", true},
        {"below largetable", 200000, mps::largetable - 1, "x%d", true},
        {"at largetable, sealed", 200000, mps::largetable, "C%07d", true},
        {"large, sealed", 400000, 100000, "%dZ", true},
        {"large without scratch, chained", 400000, 100000, "%dZ", false},
        {"nothing stored", 1000, 0, "x%d", true},
    };
    constexpr int32_t untouched = -123456789;
    for (const indexcase &c : cases) {
        SCOPED_TRACE(c.what);
        table tb(c.cap);
        std::fill(tb.head.begin(), tb.head.end(), untouched);
        std::fill(tb.next.begin(), tb.next.end(), untouched);
        std::fill(tb.names.begin(), tb.names.end(), static_cast<uint32_t>(untouched));
        std::vector<std::string> names;
        for (int32_t i = 1; i <= c.m; ++i) {
            // every ninth entry repeats the name of an earlier one
            names.push_back(i % 9 == 0 ? names[static_cast<std::size_t>(i / 3)] : numbered(c.fmt, i));
            tb.add(i, names.back());
        }
        // What a table chained over its whole capacity finds.
        table full(c.cap);
        for (int32_t i = 1; i <= c.m; ++i)
            full.add(i, names[static_cast<std::size_t>(i - 1)]);
        full.chain();
        std::vector<std::string> queries = names;
        for (int k = 0; k < 300; ++k)
            queries.push_back(numbered("no%d", k));

        mps::index(tb.t, c.m, c.scratch ? tb.scratch.data() : nullptr);
        EXPECT_EQ(tb.t.n, c.m);
        EXPECT_LE(tb.t.n, c.cap);
        EXPECT_EQ(tb.t.sealed, c.scratch && c.m >= mps::largetable);
        int wrong = 0;
        for (const auto &q : queries)
            if (tb.find(q) != full.find(q) && ++wrong <= 5)
                ADD_FAILURE() << q << ": " << tb.find(q) << ", over the capacity " << full.find(q);
        EXPECT_EQ(wrong, 0);
        std::map<std::string, int32_t> last; // the later number of a name stored twice
        for (std::size_t k = 1; k <= names.size(); ++k)
            last[names[k - 1]] = static_cast<int32_t>(k);
        for (const auto &[name, want] : last)
            if (tb.find(name) != want && ++wrong <= 5)
                ADD_FAILURE() << name << ": " << tb.find(name) << ", stored last as " << want;
        EXPECT_EQ(wrong, 0);
        const auto m = static_cast<std::size_t>(c.m);
        EXPECT_EQ(std::count(tb.head.begin() + static_cast<std::ptrdiff_t>(m) + 1, tb.head.end(), untouched),
                  static_cast<std::ptrdiff_t>(tb.head.size() - m - 1));
        EXPECT_EQ(std::count(tb.next.begin() + static_cast<std::ptrdiff_t>(m) + 1, tb.next.end(), untouched),
                  static_cast<std::ptrdiff_t>(tb.next.size() - m - 1));
        EXPECT_EQ(std::count(tb.names.begin() + static_cast<std::ptrdiff_t>(2 * m), tb.names.end(),
                             static_cast<uint32_t>(untouched)),
                  static_cast<std::ptrdiff_t>(tb.names.size() - 2 * m));
    }
}

} // namespace

namespace {

// A wide table over names of any length: chained, or sealed with its
// entries laid out again in the arena (the form of a large table). Both
// forms find the same entry for every name: each name under its last
// number, where it was stored twice; no entry for names not stored, for
// names that differ from a stored one in their last byte only, or are a
// byte longer or shorter.
struct widetable : table {
    std::vector<int64_t> starts;
    std::string text;
    std::vector<unsigned char> arena;
    std::vector<uint32_t> aoff;

    widetable(const std::vector<std::string> &stored, bool sealed)
        : table(static_cast<int32_t>(stored.size())) {
        m = t.cap;
        starts.push_back(0);
        for (const std::string &s : stored) {
            text += s;
            starts.push_back(static_cast<int64_t>(text.size()));
        }
        t.wide = true;
        t.text = text.data();
        t.starts = starts.data();
        if (sealed) {
            arena.assign(static_cast<std::size_t>(mps::arenahead) * stored.size() + text.size(), 0);
            aoff.assign(stored.size() + 2, 0);
            t.arena = arena.data();
            t.aoff = aoff.data();
        }
        mps::index(t, m, sealed ? scratch.data() : nullptr);
    }
    int32_t find(const std::string &s) const {
        return mps::findwide(t, s.data(), static_cast<int64_t>(s.size()));
    }
};

TEST(WideNames, SealedAndChainedFindTheSameEntries) {
    std::mt19937 gen(20270102);
    std::vector<std::string> stored;
    std::map<std::string, int32_t> last;
    for (int32_t i = 1; i <= 40000; ++i) {
        std::string s;
        if (i > 1 && gen() % 10 == 0) {
            s = stored[gen() % stored.size()]; // stored again
        } else {
            const std::size_t len = 9 + gen() % 40;
            for (std::size_t k = 0; k < len; ++k)
                s += static_cast<char>('a' + gen() % 3); // few letters: many names alike
        }
        stored.push_back(s);
        last[s] = i;
    }
    const widetable chained(stored, false), sealed(stored, true);
    ASSERT_FALSE(chained.t.sealed);
    ASSERT_TRUE(sealed.t.sealed);
    int failures = 0;
    for (const auto &[s, i] : last) {
        for (const widetable *w : {&chained, &sealed})
            if (w->find(s) != i && ++failures <= 10)
                ADD_FAILURE() << s << ": " << w->find(s) << ", want " << i;
        std::string other = s;
        other.back() = 'z';
        for (const std::string &absent : {other, s + "a", s.substr(0, s.size() - 1)}) {
            if (last.count(absent))
                continue;
            for (const widetable *w : {&chained, &sealed})
                if (w->find(absent) != 0 && ++failures <= 10)
                    ADD_FAILURE() << absent << " found as " << w->find(absent);
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
