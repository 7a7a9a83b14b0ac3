#pragma once
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectControl {
    Object* object = nullptr;
};

/// Base of entities and components: owns the control block that handles watch.
/// Copying an object (cloning) gives the copy a control block of its own.
class Object {
public:
    Object() : control_(std::make_shared<ObjectControl>(ObjectControl{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { control_->object = nullptr; }

    const std::shared_ptr<ObjectControl>& control() const { return control_; }

private:
    std::shared_ptr<ObjectControl> control_;
};

/// A reference to an entity or component that reads as none once its target is destroyed.
/// Cheap to copy; never dangles. Compare with nullptr or test in a condition.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : control_(target ? target->control() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    /// The target, or nullptr when there is none or it has been destroyed.
    T* get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { control_.reset(); }

private:
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
