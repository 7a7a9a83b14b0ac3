#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

/// The ad SDK stand-ins' own clock and thread: network-side work (a load finishing, a video's
/// countdown ending) waits here and runs when due.
///
/// Threaded: a thread of its own waits in real time and runs the work there, as a real SDK
/// raises its events on its own thread. Manual: nothing runs until advance(), which runs the due
/// work on the calling thread; headless runs and tests step it with the frame clock, so every
/// run is reproducible.
class AdEventLoop {
  public:
    enum class Mode { Threaded, Manual };

    explicit AdEventLoop(Mode mode);
    /// Stops the thread; work not yet due is dropped.
    ~AdEventLoop();
    AdEventLoop(const AdEventLoop&) = delete;
    AdEventLoop& operator=(const AdEventLoop&) = delete;

    Mode mode() const { return mode_; }
    /// Thread-safe: runs work once delaySeconds (>= 0, clamped) have passed on this loop's
    /// clock; work due at the same time runs in the order scheduled. Never runs inside the call.
    void schedule(float delaySeconds, std::function<void()> work);
    /// Manual mode: moves the clock on by seconds and runs every due item on this thread,
    /// including items that due work schedules for no later than the new time. Does nothing in
    /// threaded mode.
    void advance(float seconds);
    /// Seconds on this loop's clock since it was made.
    double now() const;

  private:
    using Key = std::pair<double, std::uint64_t>;

    double nowLocked() const;
    void runThread();
    bool popDue(double now, std::function<void()>& work);

    const Mode mode_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, std::function<void()>> items_;
    std::uint64_t nextOrder_ = 0;
    double manualNow_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
