#pragma once
#include <cstddef>
#include <deque>
#include <functional>

namespace engine {

/// Work a program may do after it has started, a slice at a time between frames, so that no
/// frame (and no task of a browser's page) waits long for it: start-up's leftovers, such as
/// decoding sounds not needed yet. Jobs run in the order added, each whole, on the caller's
/// thread; a job may add more (they run after the ones already waiting).
class SlicedWork {
  public:
    using Job = std::function<void()>;
    /// Seconds on some steady clock.
    using Clock = std::function<double()>;

    /// Slices are timed on `clock` (the steady clock when none is given).
    explicit SlicedWork(Clock clock = nullptr);

    /// Adds a job after the waiting ones.
    void add(Job job);
    /// Runs waiting jobs while less than `budgetSeconds` has passed since the call began: at
    /// least one, when any waits, however long it takes, and none started once the budget is
    /// spent. Returns how many ran.
    size_t runSlice(double budgetSeconds);
    /// Runs every waiting job, and those they add.
    void finish();
    /// Jobs waiting.
    size_t pending() const { return jobs_.size(); }

  private:
    bool runOne();

    Clock clock_;
    std::deque<Job> jobs_;
};

}  // namespace engine
