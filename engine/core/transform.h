#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform_listener.h"

namespace engine {

class Entity;

/// Position, rotation and scale of an entity, relative to its parent. World values are
/// composed through the parents on each read (hierarchies here are shallow).
class Transform {
public:
    explicit Transform(Entity& owner) : entity_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity& entity() const { return entity_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }

    Vector3 position() const;
    Quaternion rotation() const;
    /// The scale along each axis in world space, ignoring skew (the product of the scales).
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Points and directions between this transform's local space and the world.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    void translate(Vector3 delta, bool worldSpace = false);
    /// Rotates by Euler angles in degrees, about local axes unless worldSpace.
    void rotate(Vector3 eulerDeg, bool worldSpace = false);
    /// Turns so that forward points at the target.
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr for the root level); keepWorldPose keeps the world position,
    /// rotation and scale, otherwise the local values stay and the world pose changes.
    void setParent(Transform* parent, bool keepWorldPose = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// The direct child of that name; a path "a/b" descends. Inactive children count.
    Transform* find(std::string_view path) const;
    void detachChildren();
    bool isChildOf(const Transform& ancestor) const;
    /// Grows whenever the world pose of this transform or of a parent may have changed:
    /// colliders and agents compare it to know when to follow.
    uint64_t version() const { return version_; }
    /// The one listener told of this transform's changes (nullptr: none). Whoever sets it
    /// clears it before it goes away.
    void setListener(TransformListener* listener) { listener_ = listener; }
    TransformListener* listener() const { return listener_; }

private:
    friend class Runtime;
    friend class Entity;
    void markMoved();
    void notifyListener() {
        if (listener_) listener_->transformChanged(*this);
    }

    Entity& entity_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t version_ = 0;
    TransformListener* listener_ = nullptr;
};

}  // namespace engine
