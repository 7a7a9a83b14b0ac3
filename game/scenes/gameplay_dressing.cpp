#include "game/scenes/gameplay_dressing.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "framework/camera/visible_body.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/player/fps_walker.h"
#include "framework/weapons/thrown_grenade.h"
#include "game/art/deer_model.h"
#include "game/art/deer_poser.h"
#include "game/art/npc_model.h"
#include "game/art/npc_poser.h"
#include "game/art/player_body_model.h"
#include "game/art/prop_models.h"
#include "game/art/terrain_model.h"
#include "game/art/weapon_view_model.h"
#include "game/data/quality_choice.h"
#include "game/level/extra_work.h"
#include "game/map/game_map.h"
#include "game/map/scenery_model.h"
#include "game/npc/npc_appearance.h"
#include "game/player/scope_view.h"
#include "game/scenes/blood_trail.h"
#include "game/scenes/grass_field.h"
#include "game/scenes/grass_scatter.h"
#include "game/scenes/shot_effects.h"
#include "game/scenes/third_person_body.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/character_damage.h"
#include "game/wildlife/dear_controller_script.h"

using engine::Entity;
using engine::MeshRenderer;
using engine::Runtime;

namespace {

using MeshFn = std::shared_ptr<const engine::Mesh> (*)();

void draw(Entity& e, std::shared_ptr<const engine::Mesh> mesh,
          std::shared_ptr<const engine::Material> material = nullptr, float drawDistance = 0) {
    e.addComponentWith<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.material = std::move(material);
        r.drawDistance = drawDistance;
    });
}

// --- the map -------------------------------------------------------------------------------

void dressGround(Runtime& rt, Entity& terrain, const GameMap& map) {
    const MapTerrain& t = map.terrain();
    // The chunks hang under the terrain object, which stands on the map's south-west corner.
    TerrainHeights heights{t.samplesX(), t.samplesZ(), t.spacing(), {}, t.heights()};
    if (map.data().lake.present) heights.shoreLevel = t.waterLevel() - terrain.transform().position().y;
    TerrainModel::buildChunks(rt, terrain.transform(), heights, GameplayDressing::kGroundChunkCells,
                              GameplayDressing::kGroundDetailDistance, GameplayDressing::kGroundCoarserAtShare);
}

void dressWater(Runtime&, Entity& water, const GameMap&) {
    draw(water, PropModels::water(), PropModels::waterMaterial());
    water.getComponent<MeshRenderer>()->castShadows = false;
}

/// A piece of scenery drawn by one shared mesh, with a stand-in far off or left out far off.
struct SceneryLook {
    std::string_view model;
    MeshFn mesh;
    MeshFn farMesh;
    float drawDistance;
    std::shared_ptr<const engine::Material> (*material)() = nullptr;
};

// The map's own pieces, then the levels' barrels and props by their kinds.
// clang-format off
constexpr SceneryLook kSceneryLooks[] = {
    {"conifer",   PropModels::conifer,   PropModels::farConifer,   0, PropModels::treeMaterial},
    {"broadleaf", PropModels::broadleaf, PropModels::farBroadleaf, 0, PropModels::treeMaterial},
    {"rock",      PropModels::rock,      nullptr,                  GameplayDressing::kRockDistance},
    {"bush",      PropModels::bush,      nullptr,                  GameplayDressing::kBushDistance, PropModels::treeMaterial},
    {"barrel",    PropModels::barrel,    nullptr,                  0},
    {"tree",      PropModels::conifer,   PropModels::farConifer,   0, PropModels::treeMaterial},
    {"log",       PropModels::log,       nullptr,                  GameplayDressing::kRockDistance},
    {"grass",     PropModels::grass,     nullptr,                  GameplayDressing::kGrassDistance},
    {"arrow",     PropModels::arrow,     nullptr,                  0, PropModels::arrowMaterial},
};
// clang-format on

/// Models that are not one shared mesh: built from the map itself.
struct SceneryBuild {
    std::string_view model;
    void (*dress)(Runtime&, Entity&, const GameMap&);
};
constexpr SceneryBuild kSceneryBuilds[] = {{"terrain", dressGround}, {"water", dressWater}};

void dressScenery(Runtime& rt, SceneryModel& piece, const GameMap& map) {
    Entity& e = piece.entity();
    for (const SceneryBuild& b : kSceneryBuilds) {
        if (b.model == piece.model) return b.dress(rt, e, map);
    }
    for (const SceneryLook& look : kSceneryLooks) {
        if (look.model != piece.model) continue;
        e.addComponentWith<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = look.mesh();
            r.lowDetailMesh = look.farMesh ? look.farMesh() : nullptr;
            r.lowDetailDistance = PropModels::kFarTreeDistance;
            r.drawDistance = look.drawDistance;
            r.material = look.material ? look.material() : nullptr;
        });
        return;
    }
    engine::Log::warning("GameplayDressing: \"" + e.name() + "\" names the model \"" + piece.model +
                         "\", which nothing draws");
}

// --- the levels ----------------------------------------------------------------------------

void dressDeer(Runtime& rt, Entity& deer, ShotEffects* effects) {
    const bool stag = deer.name().rfind("STAG", 0) == 0;
    // The model hangs under the deer, beside its hit boxes: the deer's object moves it, and the
    // deer's state machine poses it.
    const DeerParts parts = DeerModel::build(rt, "Deer Model", stag, &deer.transform());
    parts.root->addComponent<DeerPoser>();
    deer.addComponentWith<BloodTrail>([&](BloodTrail& t) {
        t.effects = effects;
        t.damage = deer.getComponent<CharacterDamage>();
    });
}

void dressNpc(Runtime& rt, Entity& npc, const NpcAppearance& look) {
    // Like a deer's, the model hangs under the NPC's object, which the brain moves and turns; its
    // clips pose it.
    const NpcParts parts = NpcModel::build(rt, "Npc Model", look.modelName, &npc.transform());
    parts.root->addComponent<NpcPoser>();
}

// Barrels, props and the pointers riding pointed deer carry their model's name and are drawn
// with the map's scenery; deer, NPCs and the level's own pointer markers are drawn here.
void dressLevelObject(Runtime& rt, Entity& e, ShotEffects* effects) {
    if (e.getComponent<DearControllerScript>()) return dressDeer(rt, e, effects);
    if (const auto* look = e.getComponent<NpcAppearance>()) {
        return dressNpc(rt, e, *look);
    }
    if (e.compareTag("arrow") && !e.getComponent<MeshRenderer>()) {
        draw(e, PropModels::arrow(), PropModels::arrowMaterial());
    }
}

void dressLevels(Runtime& rt, ShotEffects* effects) {
    const ExtraWork* work = ExtraWork::running(rt);
    if (!work) {
        engine::Log::error(
            "GameplayDressing: the scene has no \"ScriptManager\" with the level set-up; no level is drawn");
        return;
    }
    for (const auto& level : work->levels) {
        if (!level) continue;
        for (engine::Transform* child : level->transform().children()) dressLevelObject(rt, child->entity(), effects);
    }
}

// --- the player's view ---------------------------------------------------------------------

void addSun(Runtime& rt) {
    Entity& sun = rt.createEntity("Sun");
    sun.transform().setEulerAngles(GameplayDressing::kSunAngles);
    sun.addComponent<engine::DirectionalLight>();
}

void dressWeapons(Runtime& rt, Entity& camera, ShotEffects& effects) {
    engine::Transform* weaponObj = camera.transform().find("Weapon");
    const PlayerWeapons* weapons = weaponObj ? weaponObj->entity().getComponent<PlayerWeapons>() : nullptr;
    if (!weapons) return;
    for (const auto& weapon : weapons->weaponOrder) {
        if (!weapon) continue;
        Entity& model = rt.createEntity("View Model", &weapon->transform());
        model.setLayer(GameplayDressing::kViewModelLayer);
        auto& view = model.addComponent<WeaponViewModel>();
        view.ShowWeapon(weapon->name());
        view.shotsOf = weapon->getComponent<WeaponBehavior>();
        const engine::Handle<ShotEffects> fx = &effects;
        view.onShot = [fx](engine::Vector3 at, engine::Vector3 forward, engine::Vector3 right) {
            if (fx) fx->muzzle(at, forward, right);
        };
        if (auto* behavior = weapon->getComponent<WeaponBehavior>()) {
            behavior->impactFeedback = [fx](const Entity& struck, engine::Vector3 point, engine::Vector3 normal) {
                if (fx) fx->impact(struck, point, normal);
            };
        }
    }
}

/// The hunter's own figure for the orbiting camera, on the visible body's full-body part.
void dressPlayerBody(Runtime& rt) {
    Entity* player = rt.find("FPS Player");
    engine::Transform* part = player ? player->transform().find("Visible Body/Full Body") : nullptr;
    if (!part) return;
    Entity& body = part->entity();
    draw(body, PlayerBodyModel::mesh(), nullptr);
    // In the right hand at the chest, pointing ahead with the body.
    Entity& held = rt.createEntity("Held Weapon", &body.transform());
    held.transform().setLocalPosition(PlayerBodyModel::kWeaponGrip);
    auto& heldRenderer = held.addComponent<MeshRenderer>();
    Entity* camera = rt.find("Main Camera");
    engine::Transform* weaponObj = camera ? camera->transform().find("Weapon") : nullptr;
    body.addComponentWith<ThirdPersonBody>([&](ThirdPersonBody& t) {
        t.heldWeapon = &heldRenderer;
        if (weaponObj) t.weapons = weaponObj->entity().getComponent<PlayerWeapons>();
        if (camera) t.scope = camera->getComponent<ScopeView>();
        t.body = player->transform().find("Visible Body")->entity().getComponent<fw::VisibleBody>();
        t.walker = player->getComponent<fw::FPSWalker>();
        if (Entity* weapons = rt.find("Weapon Camera"))
            t.weaponCamera = weapons->getComponent<engine::Camera>();
    });
}

void dressCamera(Runtime& rt, ShotEffects& effects) {
    Entity* camera = rt.find("Main Camera");
    if (!camera) {
        engine::Log::error("GameplayDressing: the scene has no \"Main Camera\"; nothing is seen");
        return;
    }
    camera->addComponentWith<engine::Camera>([](engine::Camera& c) {
        c.farClip = GameplayDressing::kViewDistance;
        c.cullingMask &= ~(1u << GameplayDressing::kViewModelLayer);
    });
    // The weapon in hand is drawn after the world with a near plane of its own, so it never
    // dips into a tree or the ground the player stands against.
    Entity& weaponCamera = rt.createEntity("Weapon Camera", &camera->transform());
    weaponCamera.addComponentWith<engine::Camera>([](engine::Camera& c) {
        c.depth = 1;
        c.clear = engine::CameraClear::DepthOnly;
        c.nearClip = 0.01f;
        c.farClip = 5;
        c.fieldOfView = 55;
        c.cullingMask = 1u << GameplayDressing::kViewModelLayer;
    });
    effects.lookFrom(*camera);
    dressWeapons(rt, *camera, effects);
}

/// Every blast the scene can set off (thrown grenades, from their template, and barrels) shows
/// its fire and smoke.
void dressBlasts(Runtime& rt, ShotEffects& effects) {
    const engine::Handle<ShotEffects> fx = &effects;
    const auto show = [fx](engine::Vector3 centre, float radius) {
        if (fx) fx->blast(centre, radius);
    };
    for (auto* grenade : rt.findObjectsOfType<fw::ThrownGrenade>(true)) grenade->explosion.onDetonate = show;
    for (auto* barrel : rt.findObjectsOfType<fw::ExplosiveBarrel>(true)) barrel->explosion.onDetonate = show;
}

/// The grass and flowers, gathered round the eye of the camera drawing them.
void addGrass(Runtime& rt, const GameMap& map, const QualityStep& quality) {
    rt.createEntity("Grass").addComponentWith<GrassField>([&](GrassField& f) {
        f.scatter = std::make_shared<const GrassScatter>(map);
        f.density = quality.grassDensity;
    });
}

void dressAll(Runtime& rt, const GameMap& map, const GameplayDressing::Options& options) {
    for (SceneryModel* piece : rt.findObjectsOfType<SceneryModel>(true)) dressScenery(rt, *piece, map);
    // The step the player chose, or the device starts on; a change while playing reaches the
    // two through QualityLook.
    const QualityStep& quality = QualityCatalogue::step(QualityChoice::current());
    Entity& effects = rt.createEntity("Shot Effects");
    auto& fx = effects.addComponentWith<ShotEffects>([&](ShotEffects& e) {
        if (map.data().lake.present) e.waterLevel = map.terrain().waterLevel();
        e.viewModelLayer = GameplayDressing::kViewModelLayer;
        e.particleShare = quality.particleShare;
    });
    dressLevels(rt, &fx);
    dressBlasts(rt, fx);
    addSun(rt);
    dressCamera(rt, fx);
    dressPlayerBody(rt);
    if (options.grass) addGrass(rt, map, quality);
}

}  // namespace

void GameplayDressing::dress(Runtime& rt, const GameMap& map) {
    dressAll(rt, map, Options{});
}

GameplayDressing::Dress GameplayDressing::with(Options options) {
    return [options](Runtime& rt, const GameMap& map) { dressAll(rt, map, options); };
}
