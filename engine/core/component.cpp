/*
 * Carries out a component's enable switch, its calls by name and its routines. Immediate calls go
 * through the type's operation table, while delayed calls and routines are handed to the runtime's
 * scheduler with this component as owner. The runtime is reached through the entity, so a
 * component must be attached before it is asked for calls or routines.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// Only the enabled flag is copied; the entity, type, creation order and lifecycle flags start at
// their defaults.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Transform& Component::transform() const { return entity_->transform(); }
Runtime& Component::runtime() const { return entity_->runtime(); }
const Time& Component::time() const { return entity_->runtime().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && entity_ && entity_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an active entity only the flag changes, and no hook runs.
    if (!entity_ || !entity_->activeInHierarchy()) return;
    if (on) {
        runtime().activateComponent(*this);
    } else if (enabledCalled_) {
        // Cleared before the hook, so code in onDisable that toggles the component again finds the
        // earlier onEnable already matched.
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::callOperation(const std::string& operation, const Arg& arg, bool logErrors) {
    const OperationTable::Call* call = type_->operations.find(operation);
    if (!call) {
        if (logErrors) {
            Log::error("'" + entity_->name() + "': " + type_->name + " has no operation '" + operation + "'");
        }
        return false;
    }
    // A false from the stored call is reported as an argument that does not fit.
    if (!(*call)(*this, arg)) {
        if (logErrors) {
            Log::error("'" + entity_->name() + "': " + type_->name + "." + operation +
                       " does not take the argument given");
        }
        return false;
    }
    return true;
}

void Component::invoke(const std::string& operation, float delaySeconds, Arg arg) {
    // The name is checked now, so a wrong one is logged at the call that made it and not after the
    // delay. The argument is not checked here.
    if (!type_->operations.find(operation)) {
        Log::error("invoke: " + type_->name + " on '" + entity_->name() + "' has no operation '" + operation + "'");
        return;
    }
    // The -1 sits where invokeRepeating passes its interval, and means the call runs once.
    runtime().scheduler().invoke(*this, operation, delaySeconds, -1, std::move(arg));
}

void Component::invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds) {
    if (!type_->operations.find(operation)) {
        Log::error("invoke: " + type_->name + " on '" + entity_->name() + "' has no operation '" + operation + "'");
        return;
    }
    runtime().scheduler().invoke(*this, operation, delaySeconds, repeatSeconds, {});
}

// A null name, as in the overload below, cancels without regard to the operation.
void Component::cancelInvoke(const std::string& operation) { runtime().scheduler().cancelInvoke(this, &operation); }
void Component::cancelInvoke() { runtime().scheduler().cancelInvoke(this, nullptr); }
bool Component::isInvoking(const std::string& operation) const {
    return runtime().scheduler().isInvoking(this, operation);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // The enabled flag is not asked about, so a disabled component on an active entity can still
    // start routines. A refusal returns an empty handle.
    if (!entity_->activeInHierarchy() || destroyed_) {
        Log::error("routine not started: '" + entity_->name() + "' is inactive");
        return {};
    }
    return runtime().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { runtime().scheduler().stop(handle.state()); }
void Component::stopAllRoutines() { runtime().scheduler().stopAll(this); }

void startRoutineOn(Component& c, Routine&& r) { c.startRoutine(std::move(r)); }

}  // namespace engine
