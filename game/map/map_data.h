#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/nav/nav_bake_settings.h"

/// Plan positions on the map are (x, z) in metres from the map's centre; heights are metres.

/// The rolling hills: a few octaves of smooth noise.
struct HillData {
    /// Metres from the mean up to the highest crest of the first octave.
    float amplitude = 0;
    /// Metres between crests of the first octave; each further octave halves it.
    float wavelength = 100;
    int octaves = 1;
    /// How much of the previous octave's amplitude each further octave keeps.
    float persistence = 0.5f;
};

/// A clearing where one level plays: flat inside `radius`, eased back into the hills over `blend`.
struct MapArea {
    int level = 0;
    engine::Vector2 centre;
    float radius = 20;
    float blend = 20;
    /// The clearing's ground height; unset: the hills' height at its centre.
    bool hasHeight = false;
    float height = 0;
};

/// A trail kept free of trees, rocks and bushes: a polyline `width` metres wide.
struct MapPath {
    float width = 4;
    std::vector<engine::Vector2> points;

    /// Metres from the plan point p to the trail's middle line (infinite under two points).
    float distanceTo(engine::Vector2 p) const {
        float nearest = 1e30f;
        for (size_t i = 1; i < points.size(); ++i) {
            const engine::Vector2 a = points[i - 1], ab = points[i] - a, ap = p - a;
            const float len = ab.sqrMagnitude();
            const float t = len > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, (ap - ab * t).magnitude());
        }
        return nearest;
    }
};

/// A round lake: the water's surface sits `depth` above its deepest point, its banks flattened
/// over `shore` metres around it.
struct MapLake {
    bool present = false;
    engine::Vector2 centre;
    float radius = 0;
    float depth = 1;
    float shore = 10;
};

/// One kind of tree: its model, its share of the forest and its trunk at scale 1 (metres).
struct TreeKind {
    std::string model;
    float share = 1;
    float trunkRadius = 0.3f;
    float trunkHeight = 5;
    float minScale = 1;
    float maxScale = 1;
};

/// The woods: one candidate tree per `spacing`-metre cell, moved up to `jitter` of a cell, kept
/// with a probability of `density`, thinned in patches by a slow noise.
struct ForestData {
    float spacing = 8;
    float jitter = 0.5f;
    float density = 0.5f;
    /// 0: even woods; 1: some patches thin out entirely.
    float patchiness = 0;
    float patchWavelength = 50;
    /// Metres kept free of trunks beyond clearings, paths and the lake shore.
    float clearance = 3;
    std::vector<TreeKind> kinds;
};

/// Boulders: boxes of `size` metres at scale 1, resting partly sunk in the ground.
struct RockData {
    int count = 0;
    engine::Vector3 size{1, 1, 1};
    float minScale = 1;
    float maxScale = 1;
    float clearance = 3;
};

struct BushData {
    int count = 0;
    float minScale = 1;
    float maxScale = 1;
    float clearance = 2;
};

/// A circle where nothing grows.
struct MapExclusion {
    engine::Vector2 centre;
    float radius = 0;
};

/// The game's wooded map as assets/map/map.json describes it.
struct MapData {
    std::string name;
    /// Extent along x and z in metres, centred on the origin.
    engine::Vector2 size{100, 100};
    /// Metres between height samples.
    float resolution = 2;
    std::uint32_t seed = 1;
    HillData hills;
    /// One per level, in level order.
    std::vector<MapArea> areas;
    std::vector<MapPath> paths;
    MapLake lake;
    ForestData forest;
    RockData rocks;
    BushData bushes;
    std::vector<MapExclusion> exclusions;
    /// How the navmesh is baked for the deer and the hunters walking on the map.
    engine::NavBakeSettings navigation;
};
