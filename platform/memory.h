// plat_malloc_large: a heap buffer for a large image that free() releases like any malloc
// block. Where the system offers huge pages for it (Linux), a large buffer asks for them, so
// its first writes take a few hundred page faults instead of tens of thousands. Null when the
// memory is not there.
#pragma once
#include <cstddef>

void* plat_malloc_large(size_t size);
