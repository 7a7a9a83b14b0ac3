#pragma once
#include <cstddef>

namespace gametest {

/// Counts the process's heap allocations (malloc and its kin, which operator new, Bullet and
/// every library reach) while counting is on: this test program puts counting wrappers in front
/// of glibc's allocator. Off, a wrapper costs one relaxed load. Allocations on every thread count
/// while it is on (a frame's worker jobs belong to the frame). Only with glibc's own allocator:
/// under a sanitizer, which brings its own, available() is false and nothing is counted.
class AllocationCounter {
public:
    static bool available();
    /// Starts counting from zero.
    static void start();
    /// Stops counting; the allocations since start().
    static size_t stop();
};

}  // namespace gametest
