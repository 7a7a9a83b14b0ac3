#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine {

/// Holds a loading worker at each step it reports until a whole frame has run with that step's
/// progress, so every step of a load is seen on screen at least once (timed runs take pictures
/// of a load whatever the machine's speed). release() lets every wait through for good.
class LoadPacer {
  public:
    /// Worker thread: returns once a frame that began after this call has ended, or at once
    /// when released.
    void waitForFrame() {
        std::unique_lock lock(mutex_);
        // The frame running now may already have read the old progress: wait for the next one.
        const std::uint64_t until = ended_ + 2;
        changed_.wait(lock, [&] { return released_ || ended_ >= until; });
    }
    /// Game thread: a frame has ended.
    void frameEnded() {
        {
            std::lock_guard lock(mutex_);
            ++ended_;
        }
        changed_.notify_all();
    }
    /// Any thread: no more waiting (before the worker is joined).
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t ended_ = 0;
    bool released_ = false;
};

}  // namespace engine
