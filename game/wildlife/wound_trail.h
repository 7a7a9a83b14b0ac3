#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

/// Where a wounded deer bled. The first hit that leaves the deer alive marks it wounded where it
/// stands; from then on it leaves a drop on the ground every `dropSpacing` metres it travels, so a
/// hunter can follow it to where it stopped. Only the newest `kMaxDrops` drops are kept. An
/// unwounded deer has no frame work: the component wakes disabled and `wound()` enables it.
class WoundTrail : public engine::Behavior {
public:
    static constexpr std::size_t kMaxDrops = 64;
    /// Metres travelled between two drops.
    float dropSpacing = 1.0f;

    void onWake() override;
    void onFrame() override;

    /// Marks the deer wounded (again): a drop where it stands now.
    void wound();
    bool wounded() const { return wounded_; }
    /// The drops, oldest first, on the ground under the deer.
    std::vector<engine::Vector3> drops() const;

private:
    void drop(engine::Vector3 at);

    bool wounded_ = false;
    std::array<engine::Vector3, kMaxDrops> drops_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    engine::Vector3 last_;
};
