/*
 * Answers which live components are of a given type from lists that are filled on the first
 * request and then kept up to date. There is no second scan, so every later attach and destroy has
 * to reach add and remove.
 */
#include "engine/core/component_index.h"

#include <algorithm>

#include "engine/core/entity.h"

namespace engine {

// The first component of a type settles the answer for all others of it, so the match function
// must depend on the type alone. The query must already be registered by list.
bool ComponentIndex::belongs(const Component& c, uint32_t query) {
    const uint32_t type = c.type().id;
    if (belongs_.size() <= type) belongs_.resize(type + 1);
    std::vector<int8_t>& row = belongs_[type];
    if (row.size() <= query) row.resize(query + 1, -1);
    if (row[query] < 0) row[query] = queries_[query]->matches(c) ? 1 : 0;
    return row[query] == 1;
}

OrderedSlots<Component>& ComponentIndex::list(uint32_t query, Matches matches,
                                              const std::vector<std::unique_ptr<Entity>>& entities) {
    if (queries_.size() <= query) queries_.resize(query + 1);
    if (queries_[query]) return queries_[query]->slots;
    queries_[query] = std::make_unique<Query>();
    // Set before the scan, because belongs calls it.
    queries_[query]->matches = matches;
    asked_.push_back(query);
    std::vector<Component*> found;
    for (const auto& e : entities) {
        for (const auto& c : e->components()) {
            if (!c->destroyed_ && belongs(*c, query)) found.push_back(c.get());
        }
    }
    // Entities are in creation order, their components are not: a component may be added to
    // an older entity later.
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); });
    OrderedSlots<Component>& slots = queries_[query]->slots;
    for (Component* c : found) slots.add(c->creationOrder(), c);
    return slots;
}

// Types nobody has asked about are skipped; their first request finds this component by scanning.
void ComponentIndex::add(Component& c) {
    for (uint32_t q : asked_) {
        if (belongs(c, q)) queries_[q]->slots.add(c.creationOrder(), &c);
    }
}

// Slots are found by creation order, so that number must not change while a component is listed.
void ComponentIndex::remove(Component& c) {
    for (uint32_t q : asked_) {
        if (belongs(c, q)) queries_[q]->slots.remove(c.creationOrder());
    }
}

}  // namespace engine
