#pragma once
#include <string>
#include <vector>

namespace engine {

/// The kind of a state-machine parameter. A trigger is a bool that a transition consumes.
enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// A named parameter with its starting value (bools and triggers read the value as 0 / 1).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;
};

/// How a condition compares its parameter with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a transition. If / IfNot read bools and triggers; the others compare ints and
/// floats with `threshold` (Equals / NotEqual are meant for ints).
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// A state: which clip it shows, how long one pass lasts in seconds and whether it repeats.
struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 1;
    float speed = 1;
    bool loop = true;
};

/// A move from `from` (empty: from any state) to `to` once every condition holds and, with
/// `hasExitTime`, the current state has played `exitTime` passes (1 = one full pass).
/// `duration` is the blend length in seconds a renderer may use; the state changes at once.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;
};

/// The shared description of a state machine: parameters, states and transitions. Transitions
/// from any state are tested before those of the current state; the first that holds is taken.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state entered on enable; empty means the first state.
    std::string defaultState;
};

}  // namespace engine
