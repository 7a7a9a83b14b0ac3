#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/heap.h"

using namespace engine;

namespace {

// Resident bytes of this process.
long residentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * 4096;
}

// Only glibc's own allocator keeps freed holes resident; the sanitizers bring their own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kGlibcAllocator = true;
#else
constexpr bool kGlibcAllocator = false;
#endif

}  // namespace

// Memory freed between blocks still in use stays resident until it is handed back: the top of
// the heap is trimmed by itself, the holes below it are not.
TEST(Heap, FreedHolesLeaveTheResidentSetWhenReleased) {
    if (!kGlibcAllocator) GTEST_SKIP() << "not glibc's own allocator";
    constexpr size_t kBlock = 64 * 1024, kBlocks = 1024;  // 64 MB, under the size malloc maps apart
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& b : blocks) {
        b.reset(new char[kBlock]);
        std::memset(b.get(), 1, kBlock);
    }
    // Every 16th block stays, so the freed ones are holes, not the heap's top.
    for (size_t i = 0; i < kBlocks; ++i) {
        if (i % 16 != 15) blocks[i].reset();
    }
    const long before = residentBytes();
    Heap::releaseFreePages();
    const long after = residentBytes();
    ASSERT_GT(before, 0);
    EXPECT_GT(before - after, 40L * 1024 * 1024) << "resident " << before << " before, " << after << " after";
    Heap::releaseFreePages();  // nothing left to hand back: harmless
}
