#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Component;

/// Delayed calls by name, delayed callbacks and routines, run in the frame's routine phase.
/// All times are scaled seconds, so everything here stands still at time scale 0.
/// Game thread only.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    /// Runs the routine's first step now; see Component::startRoutine.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const std::shared_ptr<RoutineState>& state);
    void stopAll(const Component* owner);
    size_t routineCount() const { return routines_.size(); }

    /// Calls owner's operation by name once due; repeatSeconds < 0 for a single call.
    void invoke(Component& owner, const std::string& operation, float delaySeconds, float repeatSeconds,
                Arg arg);
    void cancelInvoke(const Component* owner, const std::string* operation);
    bool isInvoking(const Component* owner, const std::string& operation) const;
    size_t invokeCount() const { return invokes_.size(); }

    /// Runs fn after delaySeconds of scaled time (on a later frame), unless the guard object is
    /// gone by then. Used for delayed destroys.
    void after(float delaySeconds, std::shared_ptr<ObjectControl> guard, std::function<void()> fn);

    /// The routine phase: due calls in the order they fall due, then due routines.
    void runDue();

    /// Used by the awaitables: when a waiting routine may resume.
    double now() const { return time_.time; }
    uint64_t frame() const { return time_.frameCount; }

    /// Resumes one routine step; ends it when it finished or was stopped meanwhile.
    void resume(const std::shared_ptr<RoutineState>& state);

private:
    struct Pending {
        std::shared_ptr<ObjectControl> target;
        Component* owner = nullptr;  // valid while target->object is set
        std::string operation;
        Arg arg;
        double due = 0;
        uint64_t earliestFrame = 0;
        float repeat = -1;
        uint64_t order = 0;
        std::function<void()> callback;
        bool cancelled = false;
    };

    void runDueCalls();
    void runDueRoutines();
    bool isDue(const RoutineState& s) const;
    void finish(const std::shared_ptr<RoutineState>& state);
    void compactRoutines();

    const Time& time_;
    std::vector<Pending> invokes_;
    std::vector<Pending> running_;  // the batch being run this phase
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // Storage kept from frame to frame: the waiting calls' next list, and the routines' copy a
    // pass walks.
    std::vector<Pending> spareInvokes_;
    std::vector<std::shared_ptr<RoutineState>> routineSnapshot_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
