/*
 * Buffers of 8 MiB and more are aligned to 2 MiB so that whole huge pages can back them; smaller
 * ones come from malloc.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <sys/mman.h>

void* plat_malloc_large(size_t size) {
    constexpr size_t kHuge = size_t{2} << 20;
    if (size < 4 * kHuge) return std::malloc(size ? size : 1);
    void* p = nullptr;
    if (posix_memalign(&p, kHuge, size) != 0) return nullptr;
#if defined(MADV_HUGEPAGE)
    madvise(p, size & ~(kHuge - 1), MADV_HUGEPAGE); // only a hint: ignore a refusal
#endif
    return p;
}
