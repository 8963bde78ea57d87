// tables.cpp - the ten scratch tables.
//
// Each table is sized from the capacities with one spare element, so that it
// can be indexed from 1. Sizes are computed in 64 bits; a size the address
// space can't hold is a failed reservation, never a wrap-around.
#include <cstdint>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

#include "tables.h"

namespace mps {

namespace {

// Without a reservation of the caller's, a table comes from the system and
// goes back to it on release, whatever the caller's allocator keeps: the
// resident memory of a process that calls many times is that of one call.
// A table of 64 KiB and more is mapped and unmapped (malloc would keep the
// pages of a freed block that it took from its heap, and glibc's threshold
// for mapping blocks rises with the blocks freed); smaller ones come from
// malloc. Its size is known again at the release, from the capacities, so
// the block needs no header, and the pages the call does not write are
// never touched.
//
// A table that is close to whole 2 MiB pages (rounding up adds at most an
// eighth) is mapped on a 2 MiB boundary, in whole such pages, so that the
// part of it that is read at random can be given 2 MiB pages once its size
// is known (indextable below): with 4 KiB pages nearly every look-up in
// megabytes of tables also walks the page tables. Nothing is asked for at
// the reservation, where a table sized by a generous capacity would have
// its first 2 MiB cleared for a file of ten names.
//
// Under AddressSanitizer every table comes from malloc, so that the
// sanitizer sees an access past the end of any of them, and its allocator
// refuses, as the address space would, a table no machine can hold.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABLES_FROM_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !(defined(__unix__) || defined(__APPLE__))
#define TABLES_FROM_MALLOC 1
#endif

#if !defined(TABLES_FROM_MALLOC)
constexpr std::size_t mapfrom = std::size_t{64} << 10;
constexpr std::size_t hugepage = std::size_t{2} << 20;

constexpr std::size_t wholepages(std::size_t bytes) { return (bytes + hugepage - 1) & ~(hugepage - 1); }

// Whether bytes are mapped as whole 2 MiB pages on a 2 MiB boundary.
constexpr bool inhugepages(std::size_t bytes) { return wholepages(bytes) - bytes <= bytes / 8; }

// The bytes mapped for a table of bytes (from mapfrom on).
constexpr std::size_t mapped(std::size_t bytes) { return inhugepages(bytes) ? wholepages(bytes) : bytes; }

void *mapanon(std::size_t bytes) {
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void *sysreserve(std::size_t bytes) {
    if (bytes < mapfrom)
        return std::malloc(bytes);
    if (!inhugepages(bytes))
        return mapanon(bytes);
    // One page more than needed, then the ends cut off so that what is left
    // starts on a 2 MiB boundary.
    const std::size_t n = wholepages(bytes);
    if (n > SIZE_MAX - hugepage)
        return nullptr;
    auto *p = static_cast<unsigned char *>(mapanon(n + hugepage));
    if (!p)
        return nullptr;
    const std::size_t lead = (hugepage - reinterpret_cast<std::uintptr_t>(p) % hugepage) % hugepage;
    if (lead)
        munmap(p, lead);
    if (hugepage - lead)
        munmap(p + lead + n, hugepage - lead);
    return p + lead;
}

void sysrelease(void *p, std::size_t bytes) {
    if (bytes < mapfrom)
        std::free(p);
    else if (p)
        munmap(p, mapped(bytes));
}

// Offers 2 MiB pages for the first used bytes of the table at p that was
// reserved for bytes: the whole pages among them, and the last page begun
// where it lies within the table and the rounding adds at most an eighth.
void hugepages(void *p, std::size_t bytes, std::size_t used) {
#if defined(MADV_HUGEPAGE)
    if (bytes < mapfrom || !inhugepages(bytes) || used > bytes)
        return;
    const std::size_t up = wholepages(used);
    const std::size_t n = up - used <= used / 8 ? up : up - hugepage;
    if (n > 0)
        madvise(p, n, MADV_HUGEPAGE);
#else
    (void)p, (void)bytes, (void)used;
#endif
}
#else
void *sysreserve(std::size_t bytes) { return std::malloc(bytes); }
void sysrelease(void *p, std::size_t) { std::free(p); }
void hugepages(void *, std::size_t, std::size_t) {}
#endif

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

// Bytes of table k, or 0 when the address space can't hold them.
std::size_t bytesof(const ctx &c, int k) {
    const uint64_t count = static_cast<uint64_t>(elements(c, k)) + 1;
    return count <= static_cast<uint64_t>(PTRDIFF_MAX) / elemsize(k)
               ? static_cast<std::size_t>(count * elemsize(k))
               : 0;
}

void *reserve(const ctx &c, std::size_t bytes) {
    return c.mem ? c.mem->reserve(c.mem->user, bytes) : sysreserve(bytes);
}

void release(const ctx &c, void *p, std::size_t bytes) {
    if (c.mem)
        c.mem->release(c.mem->user, p);
    else
        sysrelease(p, bytes);
}

} // namespace

// The read buffer and zlib's storage: small blocks, from malloc.
namespace {
void *heapreserve(void *, std::size_t bytes) { return std::malloc(bytes); }
void heaprelease(void *, void *p) { std::free(p); }
constexpr alloc heapalloc = {heapreserve, heaprelease, nullptr};
} // namespace

const alloc &systemalloc() { return heapalloc; }

bool reservetables(ctx &c) {
    for (int k = 0; k < ntables; ++k)
        set(c, k, nullptr);
    for (int k = 0; k < ntables; ++k) {
        const std::size_t bytes = bytesof(c, k);
        void *p = bytes ? reserve(c, bytes) : nullptr;
        if (!p) {
            for (int j = k - 1; j >= 0; --j) {
                release(c, get(c, j), bytesof(c, j));
                set(c, j, nullptr);
            }
            return false;
        }
        set(c, k, p);
    }
    return true;
}

void releasetables(ctx &c) {
    for (int k = ntables - 1; k >= 0; --k) {
        release(c, get(c, k), bytesof(c, k));
        set(c, k, nullptr);
    }
}

void *reservelater(ctx &c, std::size_t bytes) {
    if (c.nlater == static_cast<int>(sizeof c.later / sizeof *c.later) || bytes == 0)
        return nullptr;
    void *p = reserve(c, bytes);
    if (!p)
        return nullptr;
    if (!c.mem)
        hugepages(p, bytes, bytes);
    c.later[c.nlater] = p;
    c.latersize[c.nlater++] = bytes;
    return p;
}

void releaselater(ctx &c) {
    while (c.nlater > 0) {
        --c.nlater;
        release(c, c.later[c.nlater], c.latersize[c.nlater]);
    }
}

void indextable(ctx &c, nametab &t, int32_t m, void *scratch) {
    if (!c.mem && m > 0) {
        const std::size_t used = (static_cast<std::size_t>(bucketsfor(m)) + 1) * sizeof(int32_t);
        for (int k = 0; k < ntables; ++k)
            if (get(c, k) == t.head || get(c, k) == t.next)
                hugepages(get(c, k), bytesof(c, k), used);
    }
    index(t, m, scratch);
}

} // namespace mps
