#include "game/scenes/gameplay_scene_internal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/terrain_collider.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/npc/waypoint_group.h"
#include "game/art/prop_models.h"
#include "game/audio/music_ducking.h"
#include "game/audio/sound_library.h"
#include "game/audio/world_sound_volume.h"
#include "game/data/game_layers.h"
#include "game/level/extra_work.h"
#include "game/map/map_data_loader.h"
#include "game/map/scenery_model.h"
#include "game/player/crown_grove.h"
#include "game/player/fps_player.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/scenes/deer_rig.h"
#include "game/scenes/npc_rig.h"
#include "game/scenes/woods_ambience.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace gameplay {

namespace {

/// How far trunk colliders reach under the ground, so a slope never opens a gap beneath one.
constexpr float kTrunkFooting = 1;

/// A start this near its clearing's middle keeps the map's own heading.
constexpr float kAtTheMiddle = 1;

/// The walls round the map's edge: how high above its highest ground and how thick.
constexpr float kEdgeHeadroom = 20;

constexpr float kEdgeThickness = 2;

/// The eye height a level without a file starts the player at, above its area's centre.
constexpr float kStartHeight = 1.1f;

/// An oil drum's width, height and depth in metres.
constexpr Vector3 kBarrelSize{0.6f, 0.9f, 0.6f};

// --- map -----------------------------------------------------------------------------------

void model(Entity& e, const std::string& name) {
    e.addComponentWith<SceneryModel>([&](SceneryModel& m) { m.model = name; });
}

/// Places, turns and scales a piece of scenery before its collider wakes, so the physics world
/// takes it as placed, not moved.
Entity& piece(Runtime& rt, const char* name, Entity& group, Vector3 at, float yaw, Vector3 scale,
              const std::string& kind) {
    Entity& e = rt.createEntity(name, &group.transform());
    e.transform().setPosition(at);
    e.transform().setEulerAngles({0, yaw, 0});
    e.transform().setLocalScale(scale);
    model(e, kind);
    return e;
}

void buildGround(Runtime& rt, const MapTerrain& t) {
    Entity& terrain = rt.createEntity("Terrain");
    terrain.transform().setPosition(t.corner());
    model(terrain, "terrain");
    terrain.addComponent<engine::TerrainCollider>().setHeights(t.samplesX(), t.samplesZ(), t.heights(),
                                                               t.spacing(), t.spacing());
    // Walls round the edge: nobody walks off the end of the world.
    const auto [low, high] = std::minmax_element(t.heights().begin(), t.heights().end());
    const float width = static_cast<float>(t.samplesX() - 1) * t.spacing(),
                depth = static_cast<float>(t.samplesZ() - 1) * t.spacing();
    const float height = *high - *low + kEdgeHeadroom, y = (*low + *high + kEdgeHeadroom) * 0.5f;
    Entity& edge = rt.createEntity("Map Edge");
    const struct {
        Vector3 centre, size;
    } walls[] = {
        {{-width * 0.5f - kEdgeThickness * 0.5f, y, 0}, {kEdgeThickness, height, depth}},
        {{width * 0.5f + kEdgeThickness * 0.5f, y, 0}, {kEdgeThickness, height, depth}},
        {{0, y, -depth * 0.5f - kEdgeThickness * 0.5f}, {width, height, kEdgeThickness}},
        {{0, y, depth * 0.5f + kEdgeThickness * 0.5f}, {width, height, kEdgeThickness}},
    };
    for (const auto& w : walls) {
        Entity& wall = rt.createEntity("Edge Wall", &edge.transform());
        wall.transform().setPosition(w.centre +
                                     Vector3{t.corner().x + width * 0.5f, 0, t.corner().z + depth * 0.5f});
        wall.addComponent<engine::BoxCollider>().setSize(w.size);
    }
}

/// The crown shape of a tree model in the grove (made once a model); -1 for a model without one.
int crownShape(CrownGrove& grove, std::unordered_map<std::string, int>& shapes, const std::string& model) {
    if (auto known = shapes.find(model); known != shapes.end()) return known->second;
    std::vector<CrownGrove::Ball> balls;
    for (const PropModels::CrownBall& ball : PropModels::crown(model))
        balls.push_back({ball.centre, ball.radius});
    const int shape = balls.empty() ? -1 : grove.addShape(std::move(balls));
    shapes.emplace(model, shape);
    return shape;
}

/// Crowns touch nothing: bodies, movers and grenades pass through them.
void leaveCrownsUntouched(Runtime& rt) {
    auto* physics = rt.getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    for (int layer = 0; layer < 32; ++layer) physics->ignoreLayerCollision(GameLayers::kCrown, layer);
}

void buildScenery(Runtime& rt, const MapScenery& s) {
    leaveCrownsUntouched(rt);
    Entity& forest = rt.createEntity("Forest");
    // Balls round the crowns on the crown layer stop the orbiting camera and nothing else; they
    // stand on the trees near the camera.
    auto& grove = forest.addComponent<CrownGrove>();
    grove.layer = GameLayers::kCrown;
    std::unordered_map<std::string, int> shapes;
    for (const MapTree& t : s.trees) {
        Entity& tree = piece(rt, "Tree", forest, t.position, t.yaw, Vector3::one() * t.scale, t.model);
        // Collider sizes are local: the tree's scale grows them back to the trunk's metres.
        auto& trunk = tree.addComponent<engine::CapsuleCollider>();
        trunk.setRadius(t.trunkRadius / t.scale);
        trunk.setHeight((t.trunkHeight + kTrunkFooting) / t.scale);
        trunk.setCenter({0, (t.trunkHeight - kTrunkFooting) * 0.5f / t.scale, 0});
        if (const int shape = crownShape(grove, shapes, t.model); shape >= 0) grove.addTree(tree, shape);
    }
    Entity& rocks = rt.createEntity("Rocks");
    for (const MapRock& r : s.rocks) {
        Entity& rock = piece(rt, "Rock", rocks, r.position, r.yaw, Vector3::one() * r.scale, "rock");
        auto& box = rock.addComponent<engine::BoxCollider>();
        box.setSize(r.halfExtents * (2 / r.scale));
        box.setCenter({0, r.halfExtents.y / r.scale, 0});
    }
    Entity& bushes = rt.createEntity("Bushes");
    for (const MapBush& b : s.bushes)
        piece(rt, "Bush", bushes, b.position, b.yaw, Vector3::one() * b.scale, "bush");
}

/// The lake's surface, drawn at its size; a trigger over its water lets the game tell who wades.
void buildWater(Runtime& rt, const GameMap& map) {
    const MapLake& lake = map.data().lake;
    if (!lake.present) return;
    Entity& water = rt.createEntity("Water");
    water.setLayer(GameLayers::kWater);
    water.transform().setPosition({lake.centre.x, map.terrain().waterLevel(), lake.centre.y});
    water.transform().setLocalScale({lake.radius * 2, 1, lake.radius * 2});
    model(water, "water");
    auto& volume = water.addComponent<engine::BoxCollider>();
    volume.setTrigger(true);
    volume.setSize({1, lake.depth, 1});
    volume.setCenter({0, -lake.depth * 0.5f, 0});
}

}  // namespace

void buildMap(Runtime& rt, const GameMap& map) {
    buildGround(rt, map.terrain());
    buildScenery(rt, map.scenery());
    buildWater(rt, map);
}

// --- levels --------------------------------------------------------------------------------

namespace {

/// The level's waypoint groups, then its NPCs, each given the group it patrols by name.
void buildNpcs(Runtime& rt, Entity& level, const LevelData& data) {
    std::vector<std::pair<std::string, fw::WaypointGroup*>> groups;
    for (const WaypointGroupData& g : data.waypointGroups) {
        groups.emplace_back(g.name, &NpcRig::buildGroup(rt, &level.transform(), g));
    }
    for (const NpcData& n : data.npcs) {
        const auto g = std::find_if(groups.begin(), groups.end(),
                                    [&](const auto& e) { return e.first == n.waypointGroup; });
        NpcRig::build(rt, &level.transform(), n, g == groups.end() ? nullptr : g->second);
    }
}

/// A barrel standing on `at`: the automatic fire shoots at it by its name, a bullet sets it off.
void buildBarrel(Runtime& rt, Entity& level, Vector3 at) {
    Entity& barrel = rt.createEntity("ExplosiveBarrel", &level.transform());
    barrel.transform().setPosition(at);
    model(barrel, "barrel");
    auto& box = barrel.addComponent<engine::BoxCollider>();
    box.setSize(kBarrelSize);
    box.setCenter({0, kBarrelSize.y * 0.5f, 0});
    barrel.addComponent<fw::ExplosiveBarrel>().explosion.sound = SoundLibrary::shared()->clip("Explosion");
}

}  // namespace

/// Where a level starts the player: its file's start, else the middle of its area.
Vector3 startOf(const GameplayScene::Prepared& p, int level) {
    const auto& data = p.levels[static_cast<size_t>(level)];
    return data ? data->startPosition : p.map->areaCentre(level) + Vector3{0, kStartHeight, 0};
}

/// The heading, degrees about the up axis, that faces a level's clearing from its start: every
/// level opens looking level across its clearing, wherever its file puts the start.
float openingYaw(const GameplayScene::Prepared& p, int level) {
    const Vector3 toward = p.map->areaCentre(level) - startOf(p, level);
    if (toward.x * toward.x + toward.z * toward.z < kAtTheMiddle * kAtTheMiddle) return 0;
    return engine::Mathf::kRad2Deg * std::atan2(toward.x, toward.z);
}

namespace {

Entity& buildLevel(Runtime& rt, int index, const std::optional<LevelData>& data, Entity* player,
                   const GameplayScene::Prepared& p) {
    Entity& level = rt.createEntity("Level " + std::to_string(index));
    WoodsAmbience::build(rt, level, *p.map, startOf(p, index), *SoundLibrary::shared());
    if (data) {
        for (const AnimalData& a : data->animals) DeerRig::build(rt, &level.transform(), a, player);
        buildNpcs(rt, level, *data);
        for (const MarkerData& m : data->markers) {
            Entity& marker = rt.createEntity(m.tag + " Marker", &level.transform());
            marker.setTag(m.tag);
            marker.transform().setPosition(m.position);
        }
        for (const Vector3& b : data->barrels) buildBarrel(rt, level, b);
        for (const PropData& p : data->props) {
            Entity& prop = rt.createEntity(p.kind, &level.transform());
            prop.transform().setPosition(p.position);
            prop.transform().setEulerAngles({0, p.heading, 0});
            prop.transform().setLocalScale(Vector3::one() * p.scale);
            model(prop, p.kind);
        }
    }
    level.setActive(false);
    return level;
}

}  // namespace

void buildLevels(Runtime& rt, const GameplayScene::Prepared& p, ExtraWork& work) {
    for (int i = 0; i < kLevelCount; ++i) {
        const auto& data = p.levels[static_cast<size_t>(i)];
        Entity& start = rt.createEntity("Start " + std::to_string(i));
        start.transform().setPosition(startOf(p, i));
        work.playerPositions.emplace_back(&start);
        work.levels.emplace_back(&buildLevel(rt, i, data, work.player.get(), p));
    }
}

// --- HUD and panels ------------------------------------------------------------------------

namespace {

/// The music steps back after each shot, whichever weapon fired it, and under the briefing.
void duckTheMusic(Entity& audio, FPSPlayer& player, ExtraWork& work) {
    audio.addComponentWith<MusicDucking>([&](MusicDucking& d) {
        d.lastShotTime = [p = engine::Handle<FPSPlayer>(&player)] {
            float latest = -1e9f;
            if (p && p->PlayerWeaponsComponent) {
                for (const engine::Handle<WeaponBehavior>& w : p->PlayerWeaponsComponent->weaponBehaviors)
                    if (w) latest = std::max(latest, w->shootStartTime);
            }
            return latest;
        };
        d.briefingShown = [w = engine::Handle<ExtraWork>(&work)] {
            return w && w->MissionInfoPanel && w->MissionInfoPanel->activeInHierarchy();
        };
    });
}

}  // namespace

void buildAudio(Runtime& rt, FPSPlayer& p, ExtraWork& work, const GameplayScene::Clips& clips) {
    Entity& audio = rt.createEntity("Level Audio");
    audio.addComponent<WorldSoundVolume>();
    auto& music = audio.addComponentWith<engine::AudioSource>([&clips](engine::AudioSource& s) {
        s.playOnWake = false;
        s.loop = true;
        s.clip = clips.music;
        s.bus = MusicDucking::kMusicBus;
    });
    duckTheMusic(audio, p, work);
    auto& effects =
        audio.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.playOnWake = false; });
    p.SoundMusicAudioSource = {&music, &effects};
    p.SoundMusicAudioClip = {clips.click};
    work.SoundMusicAudioClip = &music;
}

}  // namespace gameplay
