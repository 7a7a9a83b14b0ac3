#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/component.h"

/// The run's own shooting record, for the debrief on the end panels: shots (one pull of the
/// trigger, every pellet of a shell one shot), the shots that hit an animal, where each of those
/// hit first, and the longest of them. It lives on the player and ends with the level; nothing
/// of it is saved.
class HuntTally : public engine::Behavior {
public:
    /// The body parts a hit is counted under, by the name of the hit box that took it.
    enum class Zone : std::size_t { Head, Neck, Vitals, Body, Legs };
    static constexpr std::array<std::string_view, 5> kZoneNames{"Head", "Neck", "Vitals", "Body", "Legs"};

    /// A shot leaves the weapon.
    void recordShot();
    /// The shot last recorded met the hit box `zone` (a name of kZoneNames; any other name is a
    /// body hit) `metres` from the muzzle. Only its first hit on an animal counts.
    void recordHit(std::string_view zone, float metres);

    int shots() const { return shots_; }
    int hits() const { return hits_; }
    int hitsIn(Zone zone) const { return byZone_[static_cast<std::size_t>(zone)]; }
    /// Metres of the longest hit, 0 without one.
    float longestHit() const { return longest_; }
    /// Hits per shot in per cent, rounded; 0 before the first shot.
    int accuracyPercent() const;
    /// The end panels' two lines: "Shots 7   Hits 5   Accuracy 71 %" and
    /// "Longest 38 m   Vitals 2   Headshots 1".
    std::array<std::string, 2> debrief() const;

private:
    int shots_ = 0;
    int hits_ = 0;
    std::array<int, kZoneNames.size()> byZone_{};
    float longest_ = 0;
    /// The shot last recorded has had its hit counted.
    bool shotCounted_ = true;
};
