/*
 * Runs the state machine that a shared controller describes. onEnable fills in the parameter
 * values and enters the start state, the setters change values between steps, and step advances
 * the state's clock before looking for a transition to follow. fires only tests a transition,
 * while take lowers its triggers and enters the target. Values of all four types are stored as
 * floats with their type beside them. current_ points into the controller's own state list, so
 * that list must stay unchanged while the animator uses it.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace engine {

const std::string Animator::kNoState;

namespace {

const char* typeName(AnimatorParameterType t) {
    static const char* const names[] = {"bool", "int", "float", "trigger"};
    // Indexed by the enum's value, so the names must keep the order of AnimatorParameterType.
    return names[static_cast<int>(t)];
}

}  // namespace

void Animator::onEnable() {
    values_.clear();
    // Cleared before the early returns, so without a controller or states step finds no current
    // state and does nothing.
    current_ = nullptr;
    stateTime_ = 0;
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) values_[p.name] = {p.type, p.defaultValue};
    if (controller->states.empty()) return;
    enter(controller->defaultState.empty() ? controller->states.front().name : controller->defaultState);
}

Animator::Value* Animator::find(const std::string& name, AnimatorParameterType wanted) const {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == wanted) return &it->second;
    // insert reports true only for a name not yet in the set, so polling a wrong name every frame
    // logs once. holds uses the same set, and onEnable does not clear it.
    if (reported_.insert(name).second) {
        std::string why = it == values_.end() ? "has no parameter"
                                              : "has no " + std::string(typeName(wanted)) + " parameter";
        Log::error("Animator on '" + entity().name() + "' " + why + " named '" + name + "'");
    }
    return nullptr;
}

void Animator::write(const std::string& name, AnimatorParameterType type, float value) {
    if (Value* v = find(name, type)) v->value = value;
}

float Animator::read(const std::string& name, AnimatorParameterType type) const {
    const Value* v = find(name, type);
    return v ? v->value : 0.0f;
}

void Animator::setBool(const std::string& name, bool value) {
    write(name, AnimatorParameterType::Bool, value);
}
void Animator::setInteger(const std::string& name, int value) {
    write(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::setFloat(const std::string& name, float value) {
    write(name, AnimatorParameterType::Float, value);
}
void Animator::setTrigger(const std::string& name) {
    write(name, AnimatorParameterType::Trigger, 1);
}
bool Animator::getBool(const std::string& name) const {
    return read(name, AnimatorParameterType::Bool) != 0;
}
int Animator::getInteger(const std::string& name) const {
    return static_cast<int>(read(name, AnimatorParameterType::Int));
}
float Animator::getFloat(const std::string& name) const {
    return read(name, AnimatorParameterType::Float);
}

float Animator::normalizedTime() const {
    // With a length of 0 or less the result stays 0, so an exit time above 0 is not reached.
    // Otherwise a looping state of length 2 at time 5 gives 2.5.
    if (!current_ || current_->length <= 0) return 0;
    return stateTime_ / current_->length;
}

bool Animator::holds(const AnimatorCondition& c) const {
    auto it = values_.find(c.parameter);
    if (it == values_.end()) {
        if (reported_.insert(c.parameter).second) {
            Log::error("Animator on '" + entity().name() + "': a transition tests the unknown parameter '" +
                       c.parameter + "'");
        }
        return false;
    }
    float v = it->second.value;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v != 0;
        case AnimatorConditionMode::IfNot:
            return v == 0;
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            return v == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

bool Animator::fires(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        if (!holds(c)) return false;
    }
    return true;
}

void Animator::take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        auto it = values_.find(c.parameter);
        // The lookup needs no end check because fires has already found every tested parameter;
        // call take only after fires returned true.
        if (it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
    }
    enter(t.to);
}

void Animator::enter(const std::string& state) {
    for (const AnimatorState& s : controller->states) {
        if (s.name == state) {
            current_ = &s;
            stateTime_ = 0;
            return;
        }
    }
    // The current state and its time stay as they were when the name is unknown.
    Log::error("Animator on '" + entity().name() + "' has no state named '" + state + "'");
}

void Animator::step(float seconds) {
    if (!current_) return;
    stateTime_ += seconds * current_->speed;
    // Holding at the length caps a state that does not loop at one pass: length 2 at time 2.3
    // becomes 2, which still meets an exit time of 1.
    if (!current_->loop && current_->length > 0) stateTime_ = std::min(stateTime_, current_->length);
    // Any-state transitions first, so an interrupt (a hit, a death) wins over the state's own moves.
    // An any-state transition into the current state would restart it every frame: skipped.
    for (const AnimatorTransition& t : controller->transitions) {
        // Returns at once because take changes current_; carrying on could fire a transition of
        // the new state within the same step.
        if (t.from.empty() && t.to != current_->name && fires(t)) return take(t);
    }
    for (const AnimatorTransition& t : controller->transitions) {
        if (t.from == current_->name && fires(t)) return take(t);
    }
}

}  // namespace engine
