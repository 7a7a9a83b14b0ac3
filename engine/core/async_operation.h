#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace engine {

/// Progress of an asynchronous scene load: 0..0.9 while the heavy work runs on a worker
/// thread, 0.9 while it waits for activation, 1 and done once the scene has replaced the old
/// one at the end of a frame. A load whose heavy work fails never becomes done: it is failed,
/// with the reason, and the old scene stays. Read on the game thread.
class AsyncOperation {
  public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    /// True once the heavy work has failed; the scene will not be replaced.
    bool failed() const { return failed_.load(); }
    /// Why the load failed; empty while it has not.
    std::string error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    /// While false, a prepared load waits at 0.9 instead of activating.
    bool allowSceneActivation = true;

    void setProgress(float p) { progress_.store(p); }
    void markDone() {
        progress_.store(1.0f);
        done_.store(true);
    }
    void markFailed(std::string why) {
        {
            std::lock_guard lock(mutex_);
            error_ = std::move(why);
        }
        failed_.store(true);
    }

  private:
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    mutable std::mutex mutex_;
    std::string error_;
};

}  // namespace engine
