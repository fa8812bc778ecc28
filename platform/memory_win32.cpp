#include "platform/memory.h"

#include <cstdlib>

// Large pages need a privilege players do not have; the ordinary heap it is.
void* plat_malloc_large(size_t size) { return std::malloc(size ? size : 1); }
