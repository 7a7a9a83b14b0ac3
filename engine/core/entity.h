#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;

/// A named object in the scene with a tag, a layer (0..31), an active flag, a transform and
/// components. Created and destroyed only through the Runtime, which owns it.
class Entity : public Object {
public:
    Entity(Runtime& runtime, std::string name);
    Entity(const Entity&) = delete;
    ~Entity() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    /// Sets the layer; values outside 0..31 are refused with an error logged.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes components on their first activation, enables the enabled ones and
    /// queues their starts; deactivating disables them and ends their routines.
    void setActive(bool on);
    bool destroyed() const { return destroyRequested_; }
    /// Position in the order entities were created.
    uint64_t creationOrder() const { return creationOrder_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return runtime_; }

    /// Adds a component built from args. Outside a wake batch it wakes at once when the entity
    /// is active; `configure` runs before the wake so fields are set when onWake reads them.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        attach(std::move(owned), componentType<T>());
        return ref;
    }
    template <class T, class F>
    T& addComponentWith(F&& configure) {
        auto owned = std::make_unique<T>();
        configure(*owned);
        T& ref = *owned;
        attach(std::move(owned), componentType<T>());
        return ref;
    }

    /// First component of type T (or derived) on this entity, or nullptr.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Depth-first over this entity and its descendants; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->entity().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// This entity, then each parent up to the root.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->entity().getComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the operation on every component of this entity that has it (enabled or not).
    /// With requireReceiver and no component having it, logs an error. False when none had it.
    bool sendMessage(const std::string& operation, const Arg& arg = {}, bool requireReceiver = true);
    /// As sendMessage, on this entity and then on each parent.
    bool sendMessageUpwards(const std::string& operation, const Arg& arg = {}, bool requireReceiver = true);
    /// As sendMessage, on this entity and every active descendant.
    bool broadcastMessage(const std::string& operation, const Arg& arg = {}, bool requireReceiver = true);

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->entity().collectInChildren(out, includeInactive);
    }
    bool deliver(const std::string& operation, const Arg& arg);
    bool broadcast(const std::string& operation, const Arg& arg);
    void attach(std::unique_ptr<Component> c, const ComponentType& type);
    void onParentChanged();
    void refreshActive();

    Runtime& runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool keptAcrossLoads_ = false;
    uint64_t creationOrder_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
