#pragma once

namespace engine {

/// The process's allocator.
struct Heap {
    /// Hands the pages of freed memory back to the system, so the resident set shrinks to what
    /// is in use: glibc keeps them otherwise, the holes between live blocks included (there
    /// malloc_trim; elsewhere nothing). It walks the free lists, about a millisecond: for after a
    /// burst of short-lived allocations, not for every frame.
    static void releaseFreePages();
};

}  // namespace engine
