#pragma once
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ordered_slots.h"

namespace engine {

/// The live components of type T (and of types derived from it) in creation order: a view of the
/// runtime's index, kept current as components are added and destroyed, cheap to copy and valid
/// for the runtime's life. Systems hold one instead of searching the scene each frame.
template <class T>
class ComponentsOfType {
  public:
    ComponentsOfType() = default;
    explicit ComponentsOfType(const OrderedSlots<Component>& slots) : slots_(&slots) {}

    /// Calls visit(T&) for each component of an active entity (or of any entity with
    /// includeInactive), in creation order. Components destroyed before or during the visit are
    /// passed by, never visited after; components added during the visit wait for the next one.
    template <class F>
    void forEach(F&& visit, bool includeInactive = false) const {
        if (!slots_) return;
        typename OrderedSlots<Component>::Visit guard(*slots_);
        const auto& slots = slots_->slots();
        const size_t n = slots.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = slots[i].item;
            if (c && counts(*c, includeInactive)) visit(*static_cast<T*>(c));
        }
    }
    /// The first in creation order, or nullptr.
    T* first(bool includeInactive = false) const {
        if (!slots_) return nullptr;
        for (const auto& s : slots_->slots()) {
            if (s.item && counts(*s.item, includeInactive)) return static_cast<T*>(s.item);
        }
        return nullptr;
    }
    /// An upper bound of what a visit sees: the live components of the type, active or not,
    /// and the slots of destroyed ones not yet squeezed out.
    size_t capacity() const { return slots_ ? slots_->slots().size() : 0; }
    explicit operator bool() const { return slots_ != nullptr; }

  private:
    static bool counts(const Component& c, bool includeInactive) {
        const Entity& e = c.entity();
        return !c.destroyed() && !e.destroyed() && (includeInactive || e.activeInHierarchy());
    }
    const OrderedSlots<Component>* slots_ = nullptr;
};

}  // namespace engine
