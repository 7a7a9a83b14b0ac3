#pragma once
#include <string>

#include "engine/core/arg.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

/// A call by name with one fixed argument, aimed at one component: what a scene wires a
/// button, toggle or slider to. A destroyed target or an unknown name logs an error.
struct Binding {
    Handle<Component> target;
    std::string operation;
    Arg argument;
    /// For controls that pass their own value (a slider's value, a toggle's state) instead.
    bool passControlValue = false;

    /// Runs the call; controlValue replaces the argument when passControlValue is set.
    bool invoke(const Arg& controlValue = {}) const;
};

}  // namespace engine
