#pragma once
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"
#include "game/data/game_layers.h"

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
    /// deer, whose other hits only startle it. The vitals (heart and lungs, behind the front leg)
    /// and the neck take the body's multiplier where a file gives none of their own.
    float headMultiplier = 1;
    float neckMultiplier = 1;
    float vitalsMultiplier = 1;
    float bodyMultiplier = 1;
    float legMultiplier = 1;
    /// Physics layer of the body and leg hit boxes: 13, the animals' layer, where bullets wound;
    /// or 0, where they pass harmlessly, for a level whose rule forbids any hit on layer 13.
    int bodyLayer = GameLayers::kFlesh;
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

/// A named row of patrol waypoints.
struct WaypointGroupData {
    std::string name;
    std::vector<engine::Vector3> points;
};

/// How an NPC fights: its weapon and the ranges of its brain, metres and seconds.
struct NpcAttackData {
    float damage = 10;
    float fireRate = 0.5f;
    /// Degrees of spread.
    float inaccuracy = 2;
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
};

/// A non-player character of a level.
struct NpcData {
    std::string name;
    /// The procedural model it is drawn with ("ranger", "poacher").
    std::string model;
    engine::Vector3 position;
    float heading = 0;
    /// 1 stands with the player; 2 and 3 are hostile.
    int faction = 1;
    float hitPoints = 100;
    bool followOnUse = false;
    bool standWatch = false;
    /// The group it patrols (a name from the level's waypoint groups), or empty to stand watch.
    std::string waypointGroup;
    /// Counted from 1.
    int firstWaypoint = 1;
    NpcAttackData attack;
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
    /// Optional in a level file: most levels have no NPCs.
    std::vector<WaypointGroupData> waypointGroups;
    std::vector<NpcData> npcs;
};
