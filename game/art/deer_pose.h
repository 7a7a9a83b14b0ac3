#pragma once
#include <array>
#include <optional>
#include <string_view>

/// Where a deer's parts are turned at one moment, in degrees about their pivots (positive
/// pitch swings a part's lower end backwards or tips the head down; see the engine's Euler
/// convention), plus how far the body sinks and rolls.
struct DeerPose {
    /// Front left, front right, hind left, hind right.
    std::array<float, 4> legPitch{};
    float neckPitch = 0;
    float headPitch = 0;
    float bodyPitch = 0;
    float bodyRoll = 0;
    /// Metres the body is lowered (lying down in death).
    float bodyDrop = 0;

    /// The pose for the deer's animation value "Response" (1 idle, 2 walk, 3 run, 4 hit
    /// reaction, 6 death; anything else stands idle) `seconds` after the value was set.
    static DeerPose forResponse(int response, float seconds);
    /// The "Response" value whose motion a state of the deer's state machine ("Idle", "Walk",
    /// "Run", "Hit", "Death") shows; nothing for a state of another name.
    static std::optional<int> responseOfState(std::string_view state);
};
