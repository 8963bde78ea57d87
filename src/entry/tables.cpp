// tables.cpp - the ten scratch tables.
//
// Each table is sized from the capacities with one spare element, so that it
// can be indexed from 1. Sizes are computed in 64 bits; a size the address
// space can't hold is a failed reservation, never a wrap-around.
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "tables.h"

namespace mps {

namespace {

#if defined(__linux__)
// The name tables of a large file are read at random places, so that with
// 4 KiB pages nearly every look-up also walks the page tables. A table of
// 2 MiB and more is therefore placed on a 2 MiB boundary and offered to
// the kernel for 2 MiB pages, rounded up to whole such pages where that
// adds at most an eighth; the kernel may decline, nothing else changes.
constexpr std::size_t hugepage = std::size_t{2} << 20;

void *sysreserve(void *, std::size_t bytes) {
    const std::size_t whole = (bytes + hugepage - 1) & ~(hugepage - 1);
    if (bytes < hugepage || whole - bytes > bytes / 8)
        return std::malloc(bytes);
    void *p = nullptr;
    if (posix_memalign(&p, hugepage, whole) != 0)
        return nullptr;
    madvise(p, whole, MADV_HUGEPAGE);
    return p;
}
#else
void *sysreserve(void *, std::size_t bytes) { return std::malloc(bytes); }
#endif
void sysrelease(void *, void *p) { std::free(p); }
constexpr alloc sysalloc = {sysreserve, sysrelease, nullptr};

// The tables in the order of reservation.
constexpr int ntables = 10;

void *get(const ctx &c, int k) {
    switch (k) {
    case 0: return c.rowname;
    case 1: return c.colname;
    case 2: return c.rownext;
    case 3: return c.colnext;
    case 4: return c.rowhead;
    case 5: return c.colhead;
    case 6: return c.mark;
    case 7: return c.colstart;
    case 8: return c.rowtype;
    default: return c.range;
    }
}

void set(ctx &c, int k, void *p) {
    switch (k) {
    case 0: c.rowname = static_cast<uint32_t *>(p); break;
    case 1: c.colname = static_cast<uint32_t *>(p); break;
    case 2: c.rownext = static_cast<int32_t *>(p); break;
    case 3: c.colnext = static_cast<int32_t *>(p); break;
    case 4: c.rowhead = static_cast<int32_t *>(p); break;
    case 5: c.colhead = static_cast<int32_t *>(p); break;
    case 6: c.mark = static_cast<uint32_t *>(p); break;
    case 7: c.colstart = static_cast<int32_t *>(p); break;
    case 8: c.rowtype = static_cast<int32_t *>(p); break;
    default: c.range = static_cast<double *>(p); break;
    }
}

// Elements of table k (before the spare one).
int64_t elements(const ctx &c, int k) {
    int64_t r = c.maxrows, n = c.maxcols;
    switch (k) {
    case 0: return 2 * r;
    case 1: return 2 * n;
    case 2:
    case 4:
    case 8:
    case 9: return r;
    case 3:
    case 5: return n;
    case 6: return r > n ? r : n;
    default: return n + 1;
    }
}

std::size_t elemsize(int k) { return k == 9 ? sizeof(double) : sizeof(int32_t); }

} // namespace

const alloc &systemalloc() { return sysalloc; }

bool reservetables(ctx &c) {
    const alloc &m = c.mem ? *c.mem : sysalloc;
    for (int k = 0; k < ntables; ++k)
        set(c, k, nullptr);
    for (int k = 0; k < ntables; ++k) {
        uint64_t count = static_cast<uint64_t>(elements(c, k)) + 1;
        void *p = nullptr;
        if (count <= static_cast<uint64_t>(PTRDIFF_MAX) / elemsize(k))
            p = m.reserve(m.user, static_cast<std::size_t>(count * elemsize(k)));
        if (!p) {
            for (int j = k - 1; j >= 0; --j) {
                m.release(m.user, get(c, j));
                set(c, j, nullptr);
            }
            return false;
        }
        set(c, k, p);
    }
    return true;
}

void releasetables(ctx &c) {
    const alloc &m = c.mem ? *c.mem : sysalloc;
    for (int k = ntables - 1; k >= 0; --k) {
        m.release(m.user, get(c, k));
        set(c, k, nullptr);
    }
}

} // namespace mps
