/*
 * Keeps a tree of local poses and composes world poses by walking up the parents on each read,
 * with nothing cached. World setters convert into the parent's space and end in the local setters.
 * These, like setParent, call markMoved, which bumps the version and tells the listener for the
 * whole subtree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/entity.h"

namespace engine {

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    markMoved();
}
void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    markMoved();
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    markMoved();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotate, then move: at position (10,0,0) with scale 2 and no rotation, local (1,0,0)
// becomes (12,0,0).
Vector3 Transform::transformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

// Undoes transformPoint's steps in reverse order. An axis with zero scale cannot be inverted and
// yields 0.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 v = rotation().inverse() * (world - position());
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(Vector3 delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion r = Quaternion::euler(eulerDeg);
    if (worldSpace) {
        setRotation(r * rotation());
    } else {
        setLocalRotation(localRotation_ * r);
    }
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target practically at this position gives no direction, so the rotation is kept.
    if (dir.sqrMagnitude() > 1e-12f) setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // Refusing itself and its descendants keeps the tree free of cycles, on which the upward walks
    // would not end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // The world pose must be read before the links change, as it is composed through the old
    // parent.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
        localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 3 under a parent scale of 2 becomes 1.5; under a zero parent scale the world
        // value is stored as is.
        localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    }
    markMoved();
    entity_.onParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->entity_.name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a failed descent moves on to the next match.
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::detachChildren() {
    // Copied because setParent erases each child from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->setParent(nullptr, true);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::markMoved() {
    ++version_;
    notifyListener();
    for (Transform* c : children_) c->markMoved();
}

}  // namespace engine
