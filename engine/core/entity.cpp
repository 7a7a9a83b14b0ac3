/*
 * Keeps an entity's identity, active state and components, and passes changes on to the runtime or
 * the transform's listener. setActive and onParentChanged both lead to refreshActive, which
 * recomputes the cached activeInHierarchy_, switches the components and then recurses into the
 * children. The message calls share deliver, which runs a named operation on one entity's
 * components; they differ in their route through the hierarchy.
 */
#include "engine/core/entity.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

Entity::Entity(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

void Entity::setName(std::string n) {
    if (n == name_) return;
    std::string old = std::exchange(name_, std::move(n));
    runtime_.entityRenamed(*this, old);
}

void Entity::setTag(std::string t) {
    if (t == tag_) return;
    std::string old = std::exchange(tag_, std::move(t));
    runtime_.entityRetagged(*this, old);
}

void Entity::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("entity '" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    transform_.notifyListener();
}

// The owner and type are set and the component stored before registration, so whatever the runtime
// does there can already use them.
void Entity::attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.entity_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    runtime_.registerComponent(ref);
}

void Entity::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive();
}

void Entity::onParentChanged() { refreshActive(); }

void Entity::refreshActive() {
    Transform* parent = transform_.parent();
    // Reads the parent's cached flag, so a parent has to update its own before its children
    // refresh.
    bool now = activeSelf_ && (!parent || parent->entity().activeInHierarchy_);
    // No change here means none below either: under an inactive parent, setActive(true) stops at
    // this point.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components are walked by index: a hook may add components to this entity.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            runtime_.activateComponent(c);
        } else {
            runtime_.deactivateComponent(c);
        }
        // The nested refresh has already handled components and children for the newer state;
        // going on would apply the stale one.
        if (activeInHierarchy_ != now) return;  // a hook flipped the entity back
    }
    auto kids = transform_.children();
    for (Transform* k : kids) k->entity().refreshActive();
}

bool Entity::deliver(const std::string& operation, const Arg& arg) {
    bool any = false;
    // The size is read again each turn, so a component added by an operation gets this message
    // too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_ || !c.type_->operations.find(operation)) continue;
        any = true;
        c.callOperation(operation, arg);
    }
    return any;
}

bool Entity::sendMessage(const std::string& operation, const Arg& arg, bool requireReceiver) {
    bool any = activeInHierarchy_ && deliver(operation, arg);
    if (!any && requireReceiver) {
        Log::error("message '" + operation + "' sent to '" + name_ + "' has no receiver");
    }
    return any;
}

bool Entity::sendMessageUpwards(const std::string& operation, const Arg& arg, bool requireReceiver) {
    bool any = false;
    for (Transform* t = &transform_; t; t = t->parent()) {
        Entity& e = t->entity();
        // deliver stands left of || so that an earlier receiver cannot short-circuit it. Inactive
        // ancestors are passed over, but the climb goes on.
        if (e.activeInHierarchy_) any = e.deliver(operation, arg) || any;
    }
    if (!any && requireReceiver) {
        Log::error("message '" + operation + "' sent upwards from '" + name_ + "' has no receiver");
    }
    return any;
}

bool Entity::broadcast(const std::string& operation, const Arg& arg) {
    if (!activeInHierarchy_) return false;
    bool any = deliver(operation, arg);
    auto kids = transform_.children();
    for (Transform* k : kids) any = k->entity().broadcast(operation, arg) || any;
    return any;
}

bool Entity::broadcastMessage(const std::string& operation, const Arg& arg, bool requireReceiver) {
    bool any = broadcast(operation, arg);
    if (!any && requireReceiver) {
        Log::error("message '" + operation + "' broadcast from '" + name_ + "' has no receiver");
    }
    return any;
}

}  // namespace engine
