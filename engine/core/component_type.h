#pragma once
#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/operation_table.h"

namespace engine {

class Component;

/// Which per-frame hooks a component type overrides; a type with none is on no frame list.
struct FrameHooks {
    bool fixedStep = false;
    bool frame = false;
    bool lateFrame = false;
};

/// What the engine knows of a component type: its name, how to copy one, its frame hooks and
/// its operations by name. One per type, made on first use.
struct ComponentType {
    std::string name;
    /// Dense number of the type, from 0 in the order types are first used; indexes per-type tables.
    uint32_t id = 0;
    Component* (*clone)(const Component&) = nullptr;
    FrameHooks hooks;
    OperationTable operations;
};

namespace detail {

inline std::string demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && out ? out.get() : mangled;
    // Readable names in logs: drop our namespaces.
    for (const char* ns : {"engine::", "fw::"}) {
        if (name.rfind(ns, 0) == 0) name = name.substr(std::string(ns).size());
    }
    return name;
}

inline uint32_t nextComponentTypeId() {
    static std::atomic<uint32_t> next{0};
    return next++;
}

template <class T>
concept Describable = requires(OperationTable& t) { T::describe(t); };

}  // namespace detail

/// The type record of T, built once. T's hooks are found by whether T (or a base between T and
/// Component) overrides them; T's operations come from its static describe(OperationTable&).
template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = detail::demangle(typeid(T).name());
        t.id = detail::nextComponentTypeId();
        t.clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        t.hooks.fixedStep = !std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>;
        t.hooks.frame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
        t.hooks.lateFrame = !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;
        if constexpr (detail::Describable<T>) T::describe(t.operations);
        return t;
    }();
    return type;
}

}  // namespace engine
