#pragma once
#include <cstdint>
#include <string>

#include "engine/core/arg.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Entity;
class Runtime;
class Transform;
struct Time;

/// Base of everything attached to an entity. Lifecycle, in order:
/// onWake -> onEnable -> onStart (once, before the first frame hook) -> onFixedStep / onFrame /
/// onLateFrame each frame while enabled and active -> onDisable -> onDestroy.
/// Override hooks as public members. A copy (from cloning) starts a fresh lifecycle.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void onWake() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const Time& time() const;
    const ComponentType& type() const { return *type_; }

    /// Enabled flag; a disabled component gets no frame hooks. Changing it calls onEnable or
    /// onDisable when the entity is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its entity active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Destroyed, or asked to be at the end of this frame (lookups and visits by type pass it by).
    bool destroyed() const { return destroyed_ || destroyQueued_; }
    /// Position in the order components were attached, over the whole runtime.
    uint64_t creationOrder() const { return creationOrder_; }

    /// Calls the operation of that name on this component after delay seconds of scaled time,
    /// never inside this call (a delay of 0 runs on the next frame). Does nothing once the
    /// entity is destroyed. An unknown name logs an error.
    void invoke(const std::string& operation, float delaySeconds, Arg arg = {});
    /// As invoke, then again every repeatSeconds of scaled time.
    void invokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(const std::string& operation);
    void cancelInvoke();
    bool isInvoking(const std::string& operation) const;

    /// Runs the routine's first step now, inside this call; later steps run in the frame's
    /// routine phase. The routine ends when it returns, when stopped, or when the entity is
    /// deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    /// Calls an operation of this component by name now; false (and an error logged when
    /// logErrors) if it has none of that name or the argument does not fit.
    bool callOperation(const std::string& operation, const Arg& arg = {}, bool logErrors = true);

private:
    friend class Entity;
    friend class Runtime;
    friend class ComponentIndex;
    Entity* entity_ = nullptr;
    uint64_t creationOrder_ = 0;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered without a matching onDisable
    bool destroyed_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
};

/// Scripts derive from Behavior; the engine treats it as any component.
using Behavior = Component;

}  // namespace engine
