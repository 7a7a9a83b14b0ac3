#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "engine/core/arg.h"

namespace engine {

class Component;
class Routine;

/// The operations a component type offers by name: what buttons, messages and delayed calls
/// reach. Filled once per type by its static `describe(OperationTable&)`.
class OperationTable {
public:
    using Call = std::function<bool(Component&, const Arg&)>;

    /// Registers a member function taking nothing or one int, float, bool, string or Entity*.
    /// A function returning a Routine is started as a routine on the component.
    template <class U, class R, class... P>
    void add(const std::string& name, R (U::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "operations take at most one argument");
        calls_[name] = [fn](Component& c, const Arg& a) { return callOne<U, R, P...>(c, fn, a); };
    }

    /// The operation of that name, or nullptr.
    const Call* find(const std::string& name) const {
        auto it = calls_.find(name);
        return it == calls_.end() ? nullptr : &it->second;
    }

private:
    template <class U, class R, class... P>
    static bool callOne(Component& c, R (U::*fn)(P...), const Arg& a);

    std::unordered_map<std::string, Call> calls_;
};

/// Starts a routine on a component; defined with the component so this header stays small.
void startRoutineOn(Component& c, Routine&& r);

template <class U, class R, class... P>
bool OperationTable::callOne(Component& c, R (U::*fn)(P...), const Arg& a) {
    U& self = static_cast<U&>(c);
    auto invoke = [&](auto&&... args) {
        if constexpr (std::is_same_v<R, void>) {
            (self.*fn)(std::forward<decltype(args)>(args)...);
        } else {
            startRoutineOn(c, (self.*fn)(std::forward<decltype(args)>(args)...));
        }
    };
    if constexpr (sizeof...(P) == 0) {
        invoke();
        return true;
    } else {
        using Param = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<P...>>>;
        auto v = convertArg<Param>(a);
        if (!v) return false;
        invoke(*v);
        return true;
    }
}

}  // namespace engine
