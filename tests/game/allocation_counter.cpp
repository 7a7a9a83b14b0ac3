// The counting allocator behind AllocationCounter: malloc, calloc, realloc and the aligned forms
// defined here take the place of glibc's for the whole process (the dynamic linker finds the
// program's first) and hand on to glibc's own entry points. Sanitizers interpose the same
// functions, so under one nothing is replaced.
#include "game/allocation_counter.h"

#include <atomic>
#include <cerrno>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ANTLER_COUNTS_ALLOCATIONS 1
#else
#define ANTLER_COUNTS_ALLOCATIONS 0
#endif

namespace {

std::atomic<bool> gCounting{false};
std::atomic<size_t> gCount{0};

[[maybe_unused]] void note() {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#if ANTLER_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;

void* malloc(size_t size) noexcept {
    note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    note();
    return __libc_calloc(count, size);
}
// A realloc may move the block: it counts as an allocation whether it does or not.
void* realloc(void* p, size_t size) noexcept {
    note();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    note();
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace gametest {

bool AllocationCounter::available() {
    return ANTLER_COUNTS_ALLOCATIONS != 0;
}

void AllocationCounter::start() {
    gCount.store(0, std::memory_order_relaxed);
    gCounting.store(true, std::memory_order_relaxed);
}

size_t AllocationCounter::stop() {
    gCounting.store(false, std::memory_order_relaxed);
    return gCount.load(std::memory_order_relaxed);
}

}  // namespace gametest
