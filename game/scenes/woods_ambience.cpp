/*
 * Places looping 3D sound sources around a level's middle in one pass. build works out the
 * positions for wind, birds and insects, and place turns each into a child entity of the level,
 * with its clip from the sound library and its output on the world bus.
 */
#include "game/scenes/woods_ambience.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "game/audio/sound_library.h"
#include "game/audio/world_sound_volume.h"
#include "game/map/game_map.h"

using engine::Vector3;

namespace {

struct Bed {
    const char* clip;
    float volume;
    float minDistance;  // full level within this, then falling off
};

constexpr Bed kWind{"Wind", 0.4f, 25};
constexpr Bed kBirds{"Birds", 0.7f, 12};
constexpr Bed kInsects{"Insects", 0.6f, 10};

// startAt is in seconds into the clip and is applied once the source exists.
void place(engine::Runtime& rt, engine::Entity& level, const Bed& bed, Vector3 at, float startAt,
           const SoundLibrary& sounds) {
    engine::Entity& e = rt.createEntity(std::string(bed.clip) + " Ambience", &level.transform());
    e.transform().setPosition(at);
    auto& source = e.addComponentWith<engine::AudioSource>([&](engine::AudioSource& s) {
        s.clip = sounds.clip(bed.clip);
        s.loop = true;
        s.setVolume(bed.volume);
        s.setSpatialBlend(1);
        s.minDistance = bed.minDistance;
        s.maxDistance = 400;
        s.bus = WorldSoundVolume::kWorldBus;
    });
    // Two beds of one clip never start in step, or they would sum into one.
    source.setTime(startAt);
}

// Zero degrees is +Z and 90 is +X; the height stays the centre's. For 120 degrees and a reach of
// 35 the offset is about (30.3, 0, -17.5).
Vector3 around(Vector3 centre, float degrees, float reach) {
    const float a = degrees * engine::Mathf::kDeg2Rad;
    return centre + Vector3{std::sin(a) * reach, 0, std::cos(a) * reach};
}

}  // namespace

void WoodsAmbience::build(engine::Runtime& rt, engine::Entity& level, const GameMap& map, Vector3 centre,
                          const SoundLibrary& sounds) {
    for (int i = 0; i < 3; ++i) {
        // Bearings 0, 120 and 240, with the clip started at 0, 2.5 and 5 seconds.
        Vector3 at = around(centre, 120.0f * static_cast<float>(i), kReach);
        at.y = map.groundHeight(at.x, at.z) + 12;  // the treetops
        place(rt, level, kWind, at, 2.5f * static_cast<float>(i), sounds);
    }
    // The birds sing from the two trees nearest two points on opposite sides of the middle.
    for (int i = 0; i < 2; ++i) {
        const Vector3 want = around(centre, 60.0f + 180.0f * static_cast<float>(i), kReach);
        const auto& trees = map.scenery().trees;
        // In a map without trees the birds sing from the wanted point itself, at the middle's
        // height.
        Vector3 at = want;
        if (!trees.empty()) {
            // The distance includes height. With few trees both points may pick the same one; the
            // start times still differ.
            at = std::min_element(trees.begin(), trees.end(), [&](const MapTree& a, const MapTree& b) {
                     return Vector3::distance(a.position, want) < Vector3::distance(b.position, want);
                 })->position;
        }
        at.y += 8;
        place(rt, level, kBirds, at, 3.7f * static_cast<float>(i), sounds);
    }
    const MapLake& lake = map.data().lake;
    if (!lake.present) return;
    // The lake's centre is a 2D point whose y is the world's z. Heights are left out so that
    // distances are measured on the map.
    const Vector3 lakeCentre{lake.centre.x, 0, lake.centre.y};
    Vector3 toLevel = Vector3{centre.x, 0, centre.z} - lakeCentre;
    const float fromCentre = toLevel.magnitude();
    // Measured to the shore, not to the lake's centre: 200 metres away with a radius of 40 leaves
    // 160, which is too far. Inside the lake the difference is negative and passes.
    if (fromCentre - lake.radius > kShoreReach) return;
    // A middle right on the lake's centre has no direction to normalise, so forward is taken.
    toLevel = fromCentre > 1e-3f ? toLevel / fromCentre : Vector3::forward();
    Vector3 shore = lakeCentre + toLevel * lake.radius;
    shore.y = map.terrain().waterLevel() + 0.5f;
    place(rt, level, kInsects, shore, 0, sounds);
}
