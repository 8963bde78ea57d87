// reserve.h - how a call reserves and releases its storage.
#pragma once

#include <cstddef>

namespace mps {

// The default reserves with malloc (see tables.cpp); tests pass their own
// to fail on demand and to check that every block comes back, in reverse
// order.
struct alloc {
    void *(*reserve)(void *user, std::size_t bytes);
    void (*release)(void *user, void *p);
    void *user;
};

} // namespace mps
