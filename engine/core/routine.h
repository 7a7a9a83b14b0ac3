#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>

namespace engine {

class Component;
class Scheduler;

/// Shared between a running routine, its handles and the scheduler.
struct RoutineState {
    enum class Wait { None, Seconds, Frame, Routine };
    std::coroutine_handle<> coroutine;
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Wait wait = Wait::None;
    double dueTime = 0;
    uint64_t dueFrame = 0;
    std::shared_ptr<RoutineState> awaited;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    bool over() const { return finished || stopped; }
};

/// A routine: a coroutine written with co_await WaitSeconds{s}, co_await NextFrame{} or
/// co_await another routine. Nothing runs until a component starts it.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : coroutine_(o.coroutine_) { o.coroutine_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Gives the coroutine to the scheduler; the Routine is empty afterwards.
    std::coroutine_handle<promise_type> release() {
        auto c = coroutine_;
        coroutine_ = nullptr;
        return c;
    }

    /// Awaiting a routine from inside another starts it on the same component and resumes the
    /// awaiting routine once it has ended.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> c) : coroutine_(c) {}
    std::coroutine_handle<promise_type> coroutine_;
};

/// A started routine: lets the owner stop it, ask whether it is over, or await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->over(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> awaiting) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// Resumes after this many seconds of scaled time (standing still while time scale is 0),
/// and never in the frame it was asked in.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
