#include "game/art/npc_pose.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;

// The rifle carried at the hip: both hands on it, the left reaching across to the forend.
constexpr std::array<float, 2> kCarryPitch{-45, -30};
constexpr std::array<float, 2> kCarryRoll{30, -10};
// The rifle at the shoulder: the right hand on the grip, the left under the barrel.
constexpr std::array<float, 2> kAimPitch{-85, -80};
constexpr std::array<float, 2> kAimRoll{35, -8};

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

NpcPose carrying() {
    NpcPose p;
    p.armPitch = kCarryPitch;
    p.armRoll = kCarryRoll;
    return p;
}

NpcPose idle(float cycles) {
    // Shifts his weight slowly from foot to foot.
    NpcPose p = carrying();
    p.bodyRoll = 1.5f * std::sin(cycles * kTwoPi);
    return p;
}

// One stride of each leg a pass; the rifle swings a little against the legs.
NpcPose stride(float cycles, float legSwing, float armSwing, float lean) {
    NpcPose p = carrying();
    const float phase = std::sin(cycles * kTwoPi);
    p.legPitch = {legSwing * phase, -legSwing * phase};
    p.armPitch = {kCarryPitch[0] - armSwing * phase, kCarryPitch[1] - armSwing * phase};
    p.bodyPitch = lean;
    return p;
}

NpcPose walk(float cycles) {
    return stride(cycles, 28, 6, 3);
}

NpcPose run(float cycles) {
    NpcPose p = stride(cycles, 50, 12, 14);
    // The hips dip as each foot lands, twice a pass.
    p.bodyDrop = 0.05f * std::abs(std::sin(cycles * kTwoPi));
    return p;
}

}  // namespace

NpcPose NpcPose::forClip(std::string_view clip, float cycles) {
    struct Entry {
        std::string_view clip;
        NpcPose (*pose)(float);
    };
    static constexpr Entry kClips[] = {{"idle", idle}, {"walk", walk}, {"run", run}};
    for (const Entry& e : kClips) {
        if (e.clip == clip) return e.pose(cycles);
    }
    return idle(cycles);
}

NpcPose NpcPose::death(float seconds) {
    const float fall = std::clamp(seconds / 0.8f, 0.0f, 1.0f);
    const float eased = fall * fall * (3 - 2 * fall);
    NpcPose p = carrying();
    p.bodyPitch = -90 * eased;
    // The hips come down to lie on the ground: the pivot ends a body's half depth above it.
    p.bodyDrop = 0.8f * eased;
    p.legPitch = {-12 * eased, 6 * eased};
    // The arms fly out to the sides.
    p.armPitch = {lerp(kCarryPitch[0], -10, eased), lerp(kCarryPitch[1], -25, eased)};
    p.armRoll = {lerp(kCarryRoll[0], -60, eased), lerp(kCarryRoll[1], 60, eased)};
    return p;
}

NpcPose NpcPose::aimed(float amount) const {
    NpcPose p = *this;
    const float t = std::clamp(amount, 0.0f, 1.0f);
    for (size_t i = 0; i < 2; ++i) {
        p.armPitch[i] = lerp(armPitch[i], kAimPitch[i], t);
        p.armRoll[i] = lerp(armRoll[i], kAimRoll[i], t);
    }
    p.aim = std::max(aim, t);
    return p;
}

NpcPose NpcPose::mix(const NpcPose& a, const NpcPose& b, float t) {
    NpcPose p;
    for (size_t i = 0; i < 2; ++i) {
        p.legPitch[i] = lerp(a.legPitch[i], b.legPitch[i], t);
        p.armPitch[i] = lerp(a.armPitch[i], b.armPitch[i], t);
        p.armRoll[i] = lerp(a.armRoll[i], b.armRoll[i], t);
    }
    p.bodyPitch = lerp(a.bodyPitch, b.bodyPitch, t);
    p.bodyRoll = lerp(a.bodyRoll, b.bodyRoll, t);
    p.bodyDrop = lerp(a.bodyDrop, b.bodyDrop, t);
    p.aim = lerp(a.aim, b.aim, t);
    return p;
}
