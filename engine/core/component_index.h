#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ordered_slots.h"

namespace engine {

class Component;
class Entity;

namespace detail {
inline uint32_t nextTypeQueryId() {
    static std::atomic<uint32_t> next{0};
    return next++;
}
}  // namespace detail

/// The number of the question "which components are a T?", one per T asked, dense from 0.
template <class T>
uint32_t typeQueryId() {
    static const uint32_t id = detail::nextTypeQueryId();
    return id;
}

/// For each type asked about (a concrete type or any base of it), the live components that are
/// one, in creation order. A list is built by one pass over the components the first time its
/// type is asked for; after that adds and removals keep it current, and whether a concrete type
/// is a given type is tested once per pair of types, never per component.
class ComponentIndex {
  public:
    using Matches = bool (*)(const Component&);

    /// The list for a type, built from `entities` on first ask. The reference stays valid for
    /// the index's life.
    OrderedSlots<Component>& list(uint32_t query, Matches matches,
                                  const std::vector<std::unique_ptr<Entity>>& entities);
    /// A component attached to an entity: goes on every list its type belongs to.
    void add(Component& c);
    /// A component destroyed: leaves every list (visits in progress then skip its slot).
    void remove(Component& c);

  private:
    struct Query {
        OrderedSlots<Component> slots;
        Matches matches = nullptr;
    };
    bool belongs(const Component& c, uint32_t query);

    std::vector<std::unique_ptr<Query>> queries_;  // by query id; empty where never asked
    std::vector<uint32_t> asked_;                  // the query ids that have a list
    std::vector<std::vector<int8_t>> belongs_;     // by component type id, then query id: -1 untested
};

}  // namespace engine
