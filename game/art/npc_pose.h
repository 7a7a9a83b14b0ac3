#pragma once
#include <array>
#include <string_view>

/// Where an NPC's parts are turned at one moment, in degrees about their pivots (positive pitch
/// swings a limb's lower end backwards and tips the body's top forwards; positive roll swings a
/// limb's lower end towards the figure's right), plus how far the body sinks and how far the
/// rifle is raised.
struct NpcPose {
    /// Left, right.
    std::array<float, 2> legPitch{};
    std::array<float, 2> armPitch{};
    std::array<float, 2> armRoll{};
    float bodyPitch = 0;
    float bodyRoll = 0;
    /// Metres the hips are lowered (lying down in death).
    float bodyDrop = 0;
    /// 0 carries the rifle at the hip, 1 holds it at the shoulder, aimed ahead.
    float aim = 0;

    /// The pose of one of the NPC's looping clips ("idle", "walk", "run"; any other name stands
    /// idle) `cycles` passes into it (1.5: halfway through the second pass).
    static NpcPose forClip(std::string_view clip, float cycles);
    /// Falling on the back over most of a second `seconds` after the death blow, then lying still.
    static NpcPose death(float seconds);
    /// The pose with its arms and rifle `aim` of the way (0..1) to the raised rifle.
    NpcPose aimed(float aim) const;
    /// Every angle and distance `t` (0..1) of the way from `a` to `b`.
    static NpcPose mix(const NpcPose& a, const NpcPose& b, float t);
};
