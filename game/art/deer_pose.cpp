#include "game/art/deer_pose.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;

DeerPose idle(float t) {
    DeerPose p;
    // Grazes: the neck dips slowly and comes back up.
    const float graze = 0.5f - 0.5f * std::cos(t * 0.7f);
    p.neckPitch = 15 + 55 * graze * graze;
    p.headPitch = 10 + 20 * graze;
    return p;
}

// A diagonal gait: each front leg moves with the hind leg of the other side.
DeerPose walk(float t) {
    DeerPose p;
    const float phase = std::sin(t * kTwoPi * 1.1f);
    p.legPitch = {22 * phase, -22 * phase, -22 * phase, 22 * phase};
    p.neckPitch = 10 + 4 * std::sin(t * kTwoPi * 2.2f);
    p.bodyPitch = 2 * std::sin(t * kTwoPi * 2.2f);
    return p;
}

// Runs by bounds: front legs together, hind legs together, half a stride apart.
DeerPose run(float t) {
    DeerPose p;
    const float phase = std::sin(t * kTwoPi * 2.2f);
    p.legPitch = {-38 * phase, -38 * phase, 38 * phase, 38 * phase};
    p.neckPitch = -5;
    p.bodyPitch = 8 * phase;
    return p;
}

DeerPose hit(float t) {
    // A flinch: rears and throws the head up, then settles within half a second.
    DeerPose p;
    const float k = std::exp(-t * 6.0f);
    p.bodyPitch = -18 * k;
    p.neckPitch = -25 * k;
    p.legPitch = {-30 * k, -30 * k, 10 * k, 10 * k};
    return p;
}

DeerPose death(float t) {
    // Falls on its side over most of a second and stays down.
    DeerPose p;
    const float fall = std::clamp(t / 0.8f, 0.0f, 1.0f);
    const float eased = fall * fall * (3 - 2 * fall);
    p.bodyRoll = 90 * eased;
    p.bodyDrop = 0.72f * eased;
    p.neckPitch = 30 * eased;
    p.legPitch = {-20 * eased, -10 * eased, 15 * eased, 25 * eased};
    return p;
}

}  // namespace

std::optional<int> DeerPose::responseOfState(std::string_view state) {
    struct Entry {
        std::string_view state;
        int response;
    };
    static constexpr Entry kStates[] = {{"Idle", 1}, {"Walk", 2}, {"Run", 3}, {"Hit", 4}, {"Death", 6}};
    for (const Entry& e : kStates) {
        if (e.state == state) return e.response;
    }
    return std::nullopt;
}

DeerPose DeerPose::forResponse(int response, float seconds) {
    struct Entry {
        int response;
        DeerPose (*pose)(float);
    };
    static constexpr Entry kPoses[] = {{1, idle}, {2, walk}, {3, run}, {4, hit}, {6, death}};
    for (const Entry& e : kPoses) {
        if (e.response == response) return e.pose(seconds);
    }
    return idle(seconds);
}
