// names.cpp - indexing a complete table: its chains, or its sealed layout.
#include "names.h"
#include "hint.h"

namespace mps {

namespace {

inline int32_t bucketof(const nametab &t, int32_t i) {
    const uint32_t *w = t.names + 2 * (static_cast<int64_t>(i) - 1);
    return detail::bucket(w[0], w[1], t.n);
}

// How many entries ahead the passes below ask for the bucket head they
// will need.
constexpr int64_t ahead = 16;

} // namespace

void index(nametab &t, int32_t m, void *scratch) {
    t.n = bucketsfor(m);
    t.sealed = false;
    if (t.wide) {
        // Every entry's words become the hash of its bytes in the store.
        for (int32_t i = 1; i <= m; ++i) {
            const uint64_t h = widehash(t.text + t.starts[i - 1], t.starts[i] - t.starts[i - 1]);
            t.names[2 * static_cast<int64_t>(i) - 2] = static_cast<uint32_t>(h);
            t.names[2 * static_cast<int64_t>(i) - 1] = static_cast<uint32_t>(h >> 32);
        }
        if (!t.arena || !scratch) {
            chain(t, m);
            return;
        }
        // Sealed by the hashes, then the entries laid out in the arena in
        // position order, bucket after bucket, each with its number.
        seal(t, m, scratch);
        uint32_t at = 0;
        for (int32_t b = 1; b <= t.n; ++b) {
            t.aoff[b] = at;
            for (int32_t p = t.head[b - 1] + 1; p <= t.head[b]; ++p) {
                // The entries are taken at random places of the store: where
                // an entry some places ahead starts, and its bytes, asked for.
                if (p + 2 * ahead <= m)
                    hint(t.starts + t.next[p + 2 * ahead] - 1);
                if (p + ahead <= m)
                    hint(t.text + t.starts[t.next[p + ahead] - 1]);
                const int32_t i = t.next[p];
                const int64_t from = t.starts[i - 1], len = t.starts[i] - from;
                t.arena[at] = static_cast<unsigned char>(len);
                std::memcpy(t.arena + at + 1, &i, sizeof i);
                std::memcpy(t.arena + at + arenahead, t.text + from, static_cast<std::size_t>(len));
                at += static_cast<uint32_t>(arenahead + len);
            }
        }
        t.aoff[t.n + 1] = at;
        return;
    }
    if (m >= largetable && scratch)
        seal(t, m, scratch);
    else
        chain(t, m);
}

// The chains from the stored names, entry 1 first: each entry goes to the
// front of its bucket, as it would have been entered as it came. The
// bucket of an entry is computed once, when its head is asked for, and
// kept in a ring until the entry is linked.
void chain(nametab &t, int32_t m) {
    if (t.n == 0)
        return;
    int32_t *head = t.head;
    for (int64_t b = 0; b <= t.n; ++b)
        head[b] = 0;
    int32_t ring[ahead];
    for (int64_t i = 1; i <= m && i <= ahead; ++i)
        ring[i % ahead] = bucketof(t, static_cast<int32_t>(i));
    for (int64_t i = 1; i <= m; ++i) {
        const int32_t b = ring[i % ahead];
        if (i + ahead <= m) {
            const int32_t later = bucketof(t, static_cast<int32_t>(i + ahead));
            hint(head + later);
            ring[i % ahead] = later; // (i + ahead) % ahead is the same place
        }
        int32_t &h = head[b];
        t.next[i] = h;
        h = static_cast<int32_t>(i);
    }
    t.sealed = false;
}

// A counting sort of the entries by bucket, in the table's own arrays: the
// chains are not needed, since the names give each entry's bucket. The
// bucket of each entry is computed once, into the scratch, which the names
// need only at the end. The bucket heads of a large table are read and
// written at random places, so each pass asks for the head of the entry
// some places ahead before it needs it, and the placing pass also for the
// place of next that head then points to.
void seal(nametab &t, int32_t m, void *scratch) {
    if (t.n == 0)
        return;
    int32_t *head = t.head, *pos = t.next;
    auto *bk = static_cast<unsigned char *>(scratch); // bucket - 1 of entry i at 4 (i - 1)
    auto bucket0 = [bk](int64_t i) {
        int32_t b;
        std::memcpy(&b, bk + 4 * (i - 1), 4);
        return b;
    };
    for (int64_t i = 1; i <= m; ++i) {
        const int32_t b = bucketof(t, static_cast<int32_t>(i)) - 1;
        std::memcpy(bk + 4 * (i - 1), &b, 4);
    }
    // head[b - 1] counts the entries of bucket b; the running sums then make
    // it the last position of bucket b.
    for (int64_t b = 0; b <= t.n; ++b)
        head[b] = 0;
    for (int64_t i = 1; i <= m; ++i) {
        if (i + ahead <= m)
            hint(head + bucket0(i + ahead));
        ++head[bucket0(i)];
    }
    for (int64_t b = 1; b < t.n; ++b)
        head[b] += head[b - 1];
    // Each entry goes below the ones of its bucket placed before it, so a
    // bucket runs from its newest entry to its oldest. Its cursor, head[b - 1],
    // ends as the last position of bucket b - 1.
    for (int64_t i = 1; i <= m; ++i) {
        if (i + 2 * ahead <= m)
            hint(head + bucket0(i + 2 * ahead));
        if (i + ahead <= m)
            hint(pos + head[bucket0(i + ahead)]);
        int32_t &h = head[bucket0(i)];
        pos[h] = static_cast<int32_t>(i);
        --h;
    }
    head[t.n] = m;
    // The names follow their entries into position order, through scratch.
    auto *tmp = static_cast<unsigned char *>(scratch);
    for (int64_t p = 1; p <= m; ++p) {
        if (p + ahead <= m)
            hint(t.names + 2 * (static_cast<int64_t>(pos[p + ahead]) - 1));
        std::memcpy(tmp + 8 * (p - 1), t.names + 2 * (static_cast<int64_t>(pos[p]) - 1), 8);
    }
    std::memcpy(t.names, tmp, 8 * static_cast<std::size_t>(m));
    t.sealed = true;
}

} // namespace mps
