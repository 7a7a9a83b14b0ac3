#pragma once
#include <atomic>

namespace engine {

/// Progress of an asynchronous scene load: 0..0.9 while the heavy work runs on a worker
/// thread, 0.9 while it waits for activation, 1 and done once the scene has replaced the old
/// one at the end of a frame. Read on the game thread.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    /// While false, a prepared load waits at 0.9 instead of activating.
    bool allowSceneActivation = true;

    void setProgress(float p) { progress_.store(p); }
    void markDone() {
        progress_.store(1.0f);
        done_.store(true);
    }

private:
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
};

}  // namespace engine
