#pragma once
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"

/// One animal of a level as the level file describes it.
struct AnimalData {
    /// Object name ("STAG 1" .. "STAG 7" are the names the firing rules look for).
    std::string name;
    /// "Flesh" counts toward the target; "Not Flesh" must not be hunted.
    std::string tag;
    engine::Vector3 position;
    /// Degrees about the up axis.
    float heading = 0;
    float hitPoints = 100;
    /// Damage multipliers of the body-part hit zones; 0 on body and legs makes a headshot-only
    /// deer, whose other hits only startle it.
    float headMultiplier = 1;
    float bodyMultiplier = 1;
    float legMultiplier = 1;
    /// Physics layer of the body and leg hit boxes: 13, the animals' layer, where bullets wound;
    /// or 0, where they pass harmlessly, for a level whose rule forbids any hit on layer 13.
    int bodyLayer = 13;
    /// Carries the "arrow" pointer over its head: the target of a pointed-deer level.
    bool pointer = false;
    /// The three waypoint paths: its walk, its flight when startled, its flight when hit.
    std::vector<engine::Vector3> walkPath;
    std::vector<engine::Vector3> startlePath;
    std::vector<engine::Vector3> hitPath;
    /// How it stands when the level starts.
    bool idle = false;
    bool walk = true;
    bool run = false;
};

/// A tagged marker object ("Head", "arrow") that kills remove one at a time.
struct MarkerData {
    std::string tag;
    engine::Vector3 position;
};

/// Scenery placed in one level: a rock, a tree, a bush, a log.
struct PropData {
    std::string kind;
    engine::Vector3 position;
    float heading = 0;
    float scale = 1;
};

/// Everything one level object of the gameplay scene holds, read from assets/levels/.
struct LevelData {
    int level = 0;
    /// Where the player stands when the level starts.
    engine::Vector3 startPosition;
    std::vector<AnimalData> animals;
    std::vector<MarkerData> markers;
    std::vector<engine::Vector3> barrels;
    std::vector<PropData> props;
};
