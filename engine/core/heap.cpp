#include "engine/core/heap.h"

// Any C library header defines __GLIBC__ where it is glibc.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Heap::releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
