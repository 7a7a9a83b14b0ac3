/*
 * Runs queued work in order of due time, either on a worker thread in real time or inside advance
 * on a clock moved by hand. The map is keyed by due time and then by order number, so its first
 * entry is the next to run. One mutex guards the queue, the manual clock and the stop flag; it is
 * released while work runs, so work may call schedule.
 */
#include "engine/platform/ads/ad_event_loop.h"

#include <algorithm>

namespace engine {

AdEventLoop::AdEventLoop(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Threaded) thread_ = std::thread([this] { runThread(); });
}

AdEventLoop::~AdEventLoop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the thread cannot test the flag, miss the notify and then sleep
        // on.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AdEventLoop::schedule(float delaySeconds, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        const double due = nowLocked() + std::max(0.0f, delaySeconds);
        items_.emplace(Key{due, nextOrder_++}, std::move(work));
    }
    wake_.notify_all();
}

void AdEventLoop::advance(float seconds) {
    if (mode_ != Mode::Manual) return;
    double now;
    {
        std::lock_guard lock(mutex_);
        manualNow_ += std::max(0.0f, seconds);
        now = manualNow_;
    }
    // The clock has already jumped to its new time: after advancing from 0 to 10, work due at 1
    // that schedules a 1 second delay gets 11, not 2.
    std::function<void()> work;
    while (popDue(now, work)) work();
}

double AdEventLoop::now() const {
    std::lock_guard lock(mutex_);
    return nowLocked();
}

double AdEventLoop::nowLocked() const {
    if (mode_ == Mode::Manual) return manualNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool AdEventLoop::popDue(double now, std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    if (items_.empty() || items_.begin()->first.first > now) return false;
    work = std::move(items_.begin()->second);
    items_.erase(items_.begin());
    return true;
}

void AdEventLoop::runThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (items_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double due = items_.begin()->first.first;
        const double now = nowLocked();
        if (due > now) {
            // A notify can end this wait early, so the loop looks again for an earlier item or a
            // stop.
            wake_.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        auto work = std::move(items_.begin()->second);
        items_.erase(items_.begin());
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace engine
