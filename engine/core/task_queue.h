#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted by other threads (ad SDK events, loaders) to run on the game thread, in the
/// order posted, at the task phase of the next frame.
class TaskQueue {
public:
    /// Thread-safe; never blocks on the game thread's work.
    void post(std::function<void()> task);
    /// Game thread: runs every task posted before this call began.
    void drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
