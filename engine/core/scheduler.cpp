/*
 * Runs delayed calls and coroutine routines from one entry point per frame, runDue. invoke and
 * after queue entries in invokes_; those that are due move to running_, are sorted and run, and
 * repeating ones are queued again. start runs a routine's first step at once; the awaitables
 * further down then record in its shared RoutineState what it waits for, and isDue reads that to
 * decide when resume may run the next step. An ended routine loses its coroutine in finish but
 * stays in routines_ until compactRoutines, because stopAll ends routines while walking that list.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace engine {

// Handles share these states and may outlive the scheduler, so each state is left stopped and
// without a coroutine.
Scheduler::~Scheduler() {
    for (auto& s : routines_) {
        if (s->coroutine) s->coroutine.destroy();
        s->coroutine = nullptr;
        s->stopped = true;
    }
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    auto coroutine = routine.release();
    if (!coroutine) return {};
    auto state = coroutine.promise().state;
    // The awaitables read scheduler and owner from the state, so both must be set before the first
    // step runs. Listing the state first also lets a stopAll made within that step find it.
    state->coroutine = coroutine;
    state->scheduler = this;
    state->owner = &owner;
    routines_.push_back(state);
    resume(state);
    return RoutineHandle(state);
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->over() || state->running) return;
    // Cleared before the step because the await that next suspends the routine sets it anew; a
    // wait left at None is never due.
    state->wait = RoutineState::Wait::None;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    if (state->over()) finish(state);
}

// Destroying a coroutine that is not suspended is undefined behaviour, so during a step this does
// nothing and resume calls it again afterwards. Resetting awaited only lets go of the other
// routine's state; it does not stop that routine.
void Scheduler::finish(const std::shared_ptr<RoutineState>& state) {
    if (state->running) return;  // a routine that stops itself ends when it suspends
    if (state->coroutine) state->coroutine.destroy();
    state->coroutine = nullptr;
    state->awaited.reset();
}

void Scheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->over()) return;
    state->stopped = true;
    finish(state);
}

void Scheduler::stopAll(const Component* owner) {
    for (auto& s : routines_) {
        if (s->owner == owner) stop(s);
    }
}

void Scheduler::invoke(Component& owner, const std::string& operation, float delaySeconds,
                       float repeatSeconds, Arg arg) {
    Pending p;
    p.target = owner.control();
    p.owner = &owner;
    p.operation = operation;
    p.arg = std::move(arg);
    p.due = time_.time + std::max(0.0f, delaySeconds);
    // With no delay at time 10 in frame 100, due is 10 but earliestFrame is 101, so a call never
    // runs in the frame that asked for it.
    p.earliestFrame = time_.frameCount + 1;
    p.repeat = repeatSeconds;
    p.order = nextOrder_++;
    invokes_.push_back(std::move(p));
}

void Scheduler::after(float delaySeconds, std::shared_ptr<ObjectControl> guard, std::function<void()> fn) {
    Pending p;
    p.target = std::move(guard);
    p.due = time_.time + std::max(0.0f, delaySeconds);
    p.earliestFrame = time_.frameCount + 1;
    p.order = nextOrder_++;
    p.callback = std::move(fn);
    invokes_.push_back(std::move(p));
}

// A null operation cancels all of the owner's named calls. Entries are only marked, since
// runDueCalls may be walking running_; marking that list too stops calls later in the current
// batch. Callbacks queued by after are left alone.
void Scheduler::cancelInvoke(const Component* owner, const std::string* operation) {
    for (auto* list : {&invokes_, &running_}) {
        for (auto& p : *list) {
            if (p.owner == owner && !p.callback && (!operation || p.operation == *operation)) p.cancelled = true;
        }
    }
}

// Looks only at waiting calls: while a single call runs it no longer counts, but a repeating one
// does, as it is queued again before it runs.
bool Scheduler::isInvoking(const Component* owner, const std::string& operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Pending& p) {
        return !p.cancelled && p.owner == owner && p.operation == operation && p.target->object;
    });
}

void Scheduler::runDue() {
    runDueCalls();
    runDueRoutines();
}

void Scheduler::runDueCalls() {
    // Take out what is due now; calls scheduled while these run wait for a later frame.
    auto isDueNow = [&](const Pending& p) {
        return !p.cancelled && time_.frameCount >= p.earliestFrame && time_.time >= p.due;
    };
    // The calls that wait go into the last phase's spare storage, which then takes the old.
    std::vector<Pending> keep;
    keep.swap(spareInvokes_);
    keep.reserve(invokes_.size());
    for (Pending& p : invokes_) {
        if (isDueNow(p)) {
            running_.push_back(std::move(p));
        } else if (!p.cancelled) {
            keep.push_back(std::move(p));
        }
    }
    // invokes_ must be complete before any call runs, because calls may add to it or cancel
    // entries in it.
    invokes_.swap(keep);
    keep.clear();
    spareInvokes_.swap(keep);
    // Orders are unique, so this order is total: a plain sort keeps what a stable one would,
    // without its buffer.
    std::sort(running_.begin(), running_.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (size_t i = 0; i < running_.size(); ++i) {
        // A call may cancel later ones of this batch, so each is read again from the batch.
        if (running_[i].cancelled || !running_[i].target || !running_[i].target->object) continue;
        // Queued again before the call, so that the call can cancel its own repetition. The next
        // time counts from the old due time, not from now: due at 2.0 with repeat 0.5 and run at
        // 2.1, it is next due at 2.5. A late call runs at most once a frame until it catches up.
        if (running_[i].repeat > 0) {
            Pending again = running_[i];
            again.due += again.repeat;
            again.earliestFrame = time_.frameCount + 1;
            invokes_.push_back(std::move(again));
        }
        if (running_[i].callback) {
            auto callback = running_[i].callback;
            callback();
        } else {
            Component* owner = running_[i].owner;
            std::string operation = running_[i].operation;
            Arg arg = running_[i].arg;
            owner->callOperation(operation, arg);
        }
    }
    running_.clear();
}

bool Scheduler::isDue(const RoutineState& s) const {
    switch (s.wait) {
        case RoutineState::Wait::Seconds:
            return time_.frameCount >= s.dueFrame && time_.time >= s.dueTime;
        case RoutineState::Wait::Frame:
            return time_.frameCount >= s.dueFrame;
        case RoutineState::Wait::Routine:
            // An empty handle leaves awaited null, which counts as already over.
            return !s.awaited || s.awaited->over();
        case RoutineState::Wait::None:
            return false;
    }
    return false;
}

void Scheduler::runDueRoutines() {
    // A routine that ends can release routines awaiting it in the same phase, so pass again
    // while anything ran; routines started meanwhile wait for their own due time.
    // Each pass walks a copy (a routine may start others), made in storage kept between frames;
    // taken out while in use, so a pass that somehow runs inside another has storage of its own.
    std::vector<std::shared_ptr<RoutineState>> snapshot;
    snapshot.swap(routineSnapshot_);
    bool progressed = true;
    // If A awaits B and B awaits C, listed in that order, C ends in pass 0, B resumes in pass 1
    // and A in pass 2, all in one frame. The limit keeps routines that go on awaiting finished
    // ones from holding the frame forever; the rest continue next frame.
    for (int pass = 0; progressed && pass < 64; ++pass) {
        progressed = false;
        snapshot.assign(routines_.begin(), routines_.end());
        for (auto& s : snapshot) {
            if (s->over() || !isDue(*s)) continue;
            if (pass > 0 && s->wait != RoutineState::Wait::Routine) continue;
            resume(s);
            progressed = true;
        }
        snapshot.clear();
    }
    routineSnapshot_.swap(snapshot);
    compactRoutines();
}

void Scheduler::compactRoutines() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->over() && !s->running; });
}

// --- awaitables -----------------------------------------------------------------------------

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wait = RoutineState::Wait::Seconds;
    s.dueTime = s.scheduler->now() + std::max(0.0f, seconds);
    // Even a wait of zero seconds lasts until the next frame.
    s.dueFrame = s.scheduler->frame() + 1;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wait = RoutineState::Wait::Frame;
    s.dueFrame = s.scheduler->frame() + 1;
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wait = RoutineState::Wait::Routine;
    // Shared ownership keeps the awaited state readable after compactRoutines has dropped it from
    // the list.
    s.awaited = state_;
}

// Starts the inner routine on the outer's owner, so stopAll for that owner ends both. Returning
// false resumes the outer at once, without losing a frame, when the inner ended within its first
// step.
bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    auto& outer = *awaiting.promise().state;
    RoutineHandle inner = outer.scheduler->start(*outer.owner, std::move(*this));
    if (!inner.running()) return false;
    outer.wait = RoutineState::Wait::Routine;
    outer.awaited = inner.state();
    return true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = o.coroutine_;
        o.coroutine_ = nullptr;
    }
    return *this;
}

// Only a routine that was never started still holds its coroutine here; start takes it over
// through release.
Routine::~Routine() {
    if (coroutine_) coroutine_.destroy();
}

// The rethrow recovers the exception's type for the log. The exception goes no further: a routine
// awaiting this one sees it as over and carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
    state->finished = true;
}

}  // namespace engine
