/*
 * Stores drops in a ring buffer: once 64 are held, each new one overwrites the oldest.
 */
#include "game/wildlife/wound_trail.h"

#include "engine/core/transform.h"

void WoundTrail::onWake() {
    // A wound() made before waking keeps the component enabled.
    if (!wounded_) setEnabled(false);
}

void WoundTrail::wound() {
    wounded_ = true;
    drop(transform().position());
    setEnabled(true);
}

void WoundTrail::onFrame() {
    const engine::Vector3 at = transform().position();
    if (engine::Vector3::distance(at, last_) >= dropSpacing) drop(at);
}

void WoundTrail::drop(engine::Vector3 at) {
    drops_[next_] = at;
    next_ = (next_ + 1) % kMaxDrops;
    if (count_ < kMaxDrops) ++count_;
    last_ = at;
}

std::vector<engine::Vector3> WoundTrail::drops() const {
    std::vector<engine::Vector3> out;
    out.reserve(count_);
    // After 70 drops next_ is 6 and count_ 64, so first is 6, the oldest left; adding kMaxDrops
    // keeps the unsigned difference from going below zero.
    const std::size_t first = (next_ + kMaxDrops - count_) % kMaxDrops;
    for (std::size_t i = 0; i < count_; ++i) out.push_back(drops_[(first + i) % kMaxDrops]);
    return out;
}
