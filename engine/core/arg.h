#pragma once
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Entity;

/// The one argument of a call by name: none, int, float, string, bool or an entity.
using Arg = std::variant<std::monostate, int, float, std::string, bool, Entity*>;

/// Converts an argument to the parameter type an operation takes; empty when it cannot.
/// Ints widen to floats; nothing else converts.
template <class P>
std::optional<P> convertArg(const Arg& a) {
    if constexpr (std::is_same_v<P, float>) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return std::nullopt;
    } else {
        if (auto* v = std::get_if<P>(&a)) return *v;
        return std::nullopt;
    }
}

}  // namespace engine
