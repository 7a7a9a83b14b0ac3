#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

/// An animation state machine on an entity: named bool, int, float and trigger parameters drive
/// transitions between the states of a shared AnimatorController. The AnimationSystem steps it
/// once per frame with scaled time, after the frame hooks, so parameters written this frame
/// take effect this frame.
class Animator : public Component {
  public:
    /// The machine to run; shared between entities, never changed while in use.
    std::shared_ptr<const AnimatorController> controller;

    /// Resets parameters to their defaults and enters the default state.
    void onEnable() override;

    /// Writes a parameter. An unknown name or a parameter of another type logs an error (once
    /// per name on this animator) and changes nothing.
    void setBool(const std::string& name, bool value);
    void setInteger(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    /// Raises a trigger; it stays raised until a transition that tests it is taken.
    void setTrigger(const std::string& name);
    /// Reads a parameter; unknown names and wrong types log as above and read false / 0.
    bool getBool(const std::string& name) const;
    int getInteger(const std::string& name) const;
    float getFloat(const std::string& name) const;

    /// Name of the current state; empty without a controller or states.
    const std::string& currentStateName() const { return current_ ? current_->name : kNoState; }
    /// Passes played of the current state (0.5 = half of the first pass).
    float normalizedTime() const;
    /// Advances the current state by seconds (already scaled) and takes at most one transition.
    void step(float seconds);

  private:
    struct Value {
        AnimatorParameterType type;
        float value;
    };
    static const std::string kNoState;

    Value* find(const std::string& name, AnimatorParameterType wanted) const;
    void write(const std::string& name, AnimatorParameterType type, float value);
    float read(const std::string& name, AnimatorParameterType type) const;
    bool holds(const AnimatorCondition& c) const;
    bool fires(const AnimatorTransition& t) const;
    void take(const AnimatorTransition& t);
    void enter(const std::string& state);

    mutable std::unordered_map<std::string, Value> values_;
    mutable std::set<std::string> reported_;
    const AnimatorState* current_ = nullptr;
    float stateTime_ = 0;
};

}  // namespace engine
