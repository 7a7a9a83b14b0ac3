#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Pointers kept in creation order. Adding is an append when orders grow, removing clears the
/// slot so a visit in progress never reads a freed object nor shifts under its index; cleared
/// slots are squeezed out once they are more than half of all and no visit is running
/// (amortised O(1)).
template <class T>
class OrderedSlots {
  public:
    struct Slot {
        uint64_t order;
        T* item;
    };

    /// Adds item at its order's place: appended when `order` is not below the last one added
    /// (creation order), otherwise inserted before the later ones.
    void add(uint64_t order, T* item) {
        if (!slots_.empty() && slots_.back().order > order) {
            insertInOrder(order, item);
            return;
        }
        slots_.push_back({order, item});
    }
    /// Clears the slot of that order; false when there is none.
    bool remove(uint64_t order) {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                                   [](const Slot& s, uint64_t o) { return s.order < o; });
        if (it == slots_.end() || it->order != order || !it->item) return false;
        it->item = nullptr;
        ++holes_;
        compact();
        return true;
    }
    /// Defers removals' compaction while a visit walks the slots by index.
    struct Visit {
        explicit Visit(const OrderedSlots& s) : slots(const_cast<OrderedSlots&>(s)) { ++slots.visits_; }
        ~Visit() {
            if (--slots.visits_ == 0) slots.compact();
        }
        Visit(const Visit&) = delete;
        OrderedSlots& slots;
    };

    const std::vector<Slot>& slots() const { return slots_; }
    /// No item left (cleared slots may remain).
    bool empty() const { return slots_.size() == holes_; }

  private:
    // Unless a visit is running: the visit's end compacts.
    void compact() {
        if (visits_ > 0 || holes_ * 2 <= slots_.size()) return;
        std::erase_if(slots_, [](const Slot& s) { return s.item == nullptr; });
        holes_ = 0;
    }
    void insertInOrder(uint64_t order, T* item) {
        auto it = std::upper_bound(slots_.begin(), slots_.end(), order,
                                   [](uint64_t o, const Slot& s) { return o < s.order; });
        slots_.insert(it, {order, item});
    }

    std::vector<Slot> slots_;
    int visits_ = 0;
    size_t holes_ = 0;
};

}  // namespace engine
