#include "game/scenes/shot_effects.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_pool.h"
#include "framework/damage/explosive_barrel.h"
#include "game/data/game_layers.h"
#include "game/map/scenery_model.h"

using engine::Color;
using engine::ParticleBurst;
using engine::Vector3;

namespace {

enum class Shape { Chip, Flake, Disc, Puff, Soft };

std::shared_ptr<const engine::Mesh> meshOf(Shape shape) {
    engine::MeshBuilder b;
    switch (shape) {
        case Shape::Chip: b.sphere({}, {1, 1, 1}, 4, 3); break;
        case Shape::Flake: b.box({}, {1, 0.5f, 2.5f}); break;
        // Lies flat, facing +Y: a mark on whatever it is turned onto.
        case Shape::Disc: b.cylinder({}, 1, 1, 0.02f, 8); break;
        // Smoke and fire: balls round enough to read as clouds when they are large.
        case Shape::Puff: b.sphere({}, {1, 1, 1}, 7, 4); break;
        // A sprite turned to the eye, dense in the middle and clear at its rim.
        case Shape::Soft: b.softDisc(1, 12, 3); break;
    }
    return b.build("particle");
}

struct PoolLook {
    ShotEffects::Kind kind;
    const char* name;
    Shape shape;
    Color colour;
    bool glows;
    // The pool's size, shared by all bursts of the kind. Dust has 48 and a ground hit emits 10, so
    // four hits fit at once and a fifth exceeds it.
    int capacity;
};
// clang-format off
const PoolLook kPools[] = {
    {ShotEffects::Dust,      "Dust",       Shape::Chip,  {0.62f, 0.53f, 0.38f}, false, 48},
    {ShotEffects::Splash,    "Splash",     Shape::Chip,  {0.82f, 0.9f, 0.98f},  false, 32},
    {ShotEffects::Bark,      "Bark",       Shape::Flake, {0.36f, 0.23f, 0.13f}, false, 32},
    {ShotEffects::Sparks,    "Sparks",     Shape::Chip,  {1.0f, 0.8f, 0.35f},   true,  32},
    {ShotEffects::Blood,     "Blood",      Shape::Chip,  {0.5f, 0.03f, 0.03f},  false, 48},
    {ShotEffects::Smoke,     "Smoke",      Shape::Soft,  {0.72f, 0.72f, 0.7f, 0.5f}, false, 24},
    {ShotEffects::Casing,    "Casing",     Shape::Flake, {0.85f, 0.64f, 0.25f}, false, 12},
    {ShotEffects::Hole,      "Mark",       Shape::Disc,  {0.07f, 0.06f, 0.05f}, false, 40},
    {ShotEffects::BloodMark, "Blood Mark", Shape::Disc,  {0.33f, 0.01f, 0.01f}, false, 80},
    // What glows shows its colour painted and glowing at once: this orange burns near yellow.
    {ShotEffects::Fire,      "Fire",       Shape::Puff,  {0.95f, 0.42f, 0.08f}, true,  32},
    {ShotEffects::BlastSmoke, "Blast Smoke", Shape::Puff, {0.36f, 0.35f, 0.33f, 0.7f}, false, 24},
    {ShotEffects::Dirt,      "Dirt",       Shape::Chip,  {0.33f, 0.25f, 0.16f}, false, 48},
    {ShotEffects::Scorch,    "Scorch",     Shape::Disc,  {0.05f, 0.045f, 0.04f}, false, 6},
};
// clang-format on

/// The puff of one surface, and the mark it leaves (kKinds: none).
struct SurfaceLook {
    ShotSurface surface;
    // The pool the puff is emitted to. Stone and Metal share Sparks and differ in count and in
    // whether a mark follows.
    ShotEffects::Kind puff;
    int count;
    // Speeds and lives are ranges, lives in seconds; spread is in degrees around the puff's
    // direction.
    float speedMin, speedMax, lifeMin, lifeMax, size, gravity, spread;
    // kKinds is one past the last pool, so it has to be tested before it is used as an index.
    ShotEffects::Kind mark;
    float markSize;
};
// clang-format off
const SurfaceLook kSurfaces[] = {
    {ShotSurface::Ground, ShotEffects::Dust,   10, 1.5f, 3.5f, 0.4f,  0.8f, 0.06f,  6, 35, ShotEffects::Hole,  0.06f},
    {ShotSurface::Water,  ShotEffects::Splash, 14, 2.0f, 4.0f, 0.5f,  0.8f, 0.07f,  9, 20, ShotEffects::kKinds, 0},
    {ShotSurface::Wood,   ShotEffects::Bark,    8, 2.0f, 4.0f, 0.5f,  0.9f, 0.04f,  9, 40, ShotEffects::Hole,  0.05f},
    {ShotSurface::Stone,  ShotEffects::Sparks, 10, 4.0f, 8.0f, 0.15f, 0.3f, 0.025f, 9, 50, ShotEffects::Hole,  0.04f},
    {ShotSurface::Metal,  ShotEffects::Sparks, 12, 4.0f, 8.0f, 0.15f, 0.3f, 0.025f, 9, 50, ShotEffects::kKinds, 0},
    {ShotSurface::Flesh,  ShotEffects::Blood,  12, 1.0f, 3.0f, 0.3f,  0.6f, 0.05f,  9, 45, ShotEffects::kKinds, 0},
};
// clang-format on

/// Scenery kinds by the model they draw.
struct ModelSurface {
    // Compared whole with SceneryModel's model, so a name that merely contains "rock" does not
    // match.
    std::string_view model;
    ShotSurface surface;
};
// A model not listed here counts as Ground and gives dust and a hole.
constexpr ModelSurface kModelSurfaces[] = {
    {"conifer", ShotSurface::Wood}, {"broadleaf", ShotSurface::Wood}, {"tree", ShotSurface::Wood},
    {"log", ShotSurface::Wood},     {"rock", ShotSurface::Stone},     {"barrel", ShotSurface::Metal},
};

/// The muzzle smoke's opacity over its life, in even steps: thick as it leaves, thin at the end.
constexpr float kSmokeFade[] = {0.5f, 0.36f, 0.24f, 0.12f};
/// The panels that end a level: the screen is cleared of effects under them.
constexpr const char* kEndPanels[] = {"Mission Complete Panel", "Game Over Panel"};

/// Seconds a bullet mark stays, and the share of it before it starts to fade away.
constexpr float kMarkLife = 30;
// With a life of 30 seconds a mark holds for 25.5 and fades over the last 4.5. Blood marks and
// scorches use the same share of their longer lives.
constexpr float kMarkHold = 0.85f;

/// One part of a blast, its sizes and speeds for a blast of kBlastRadius metres (a blast of
/// another radius scales them).
struct BlastPart {
    ShotEffects::Kind kind;
    int count;
    // A negative gravity makes the part rise, as the smaller fire and the smoke do; dirt falls at
    // 9.81. Only the speeds and sizes are scaled by the blast's radius.
    float spread, speedMin, speedMax, lifeMin, lifeMax, sizeStart, sizeEnd, gravity, drag;
};
constexpr float kBlastRadius = 6;
// clang-format off
const BlastPart kBlastParts[] = {
    // The flash: one ball of fire at the heart, gone within a few frames.
    {ShotEffects::Fire,       1,  0,  0,    0,    0.12f, 0.12f, 2.2f,  1.2f, 0,     0},
    {ShotEffects::Fire,       12, 80, 1.5f, 4.0f, 0.25f, 0.5f,  0.9f,  0.2f, -1.0f, 3},
    {ShotEffects::BlastSmoke, 10, 70, 1.0f, 3.0f, 2.5f,  4.0f,  0.5f,  2.6f, -0.6f, 1.5f},
    {ShotEffects::Dirt,       24, 55, 4.0f, 9.0f, 0.8f,  1.4f,  0.07f, 0.07f, 9.81f, 0.3f},
};
// clang-format on
/// How far below a blast's centre the ground may lie for it to be scorched, the scorch's radius
/// for a blast of kBlastRadius, and its seconds.
constexpr float kScorchReach = 2.5f, kScorchSize = 1.8f, kScorchLife = 40;

}  // namespace

// Valid once onWake has run, and for real kinds only: kKinds would index past the array.
const engine::ParticlePool& ShotEffects::pool(Kind kind) const {
    return *pools_[kind];
}

void ShotEffects::onWake() {
    for (const PoolLook& look : kPools) {
        engine::Entity& e = runtime().createEntity(look.name, &transform());
        auto material = std::make_shared<engine::Material>();
        material->name = look.name;
        material->color = look.colour;
        material->transparent = look.colour.a < 1;
        if (look.glows) {
            material->unlit = true;
            material->emission = look.colour;
        }
        pools_[look.kind] = &e.addComponentWith<engine::ParticlePool>([&](engine::ParticlePool& p) {
            p.mesh = meshOf(look.shape);
            if (look.kind == Smoke) {
                for (float alpha : kSmokeFade) {
                    // Unlit: a sprite lit as a flat card goes dark with the sun behind it.
                    p.fade.push_back(engine::makeMaterial({.name = look.name,
                                                           .color = {look.colour.r, look.colour.g, look.colour.b, alpha},
                                                           .unlit = true,
                                                           .transparent = true}));
                }
            }
            p.material = std::move(material);
            p.capacity = look.capacity;
            p.layer = look.kind == Casing ? viewModelLayer : 0;
        });
    }
}

void ShotEffects::lookFrom(engine::Entity& eye) {
    if (pools_[Smoke]) pools_[Smoke]->faceToward = &eye;
}

void ShotEffects::clear() {
    for (auto& pool : pools_) {
        if (pool) pool->clear();
    }
}

bool ShotEffects::endPanelShown() {
    for (size_t i = 0; i < endPanels_.size(); ++i) {
        if (!endPanels_[i]) {
            // Looked up until found: the panels may be built after the effects.
            const engine::Entity* canvas = runtime().find("Panels Canvas");
            engine::Transform* panel = canvas ? canvas->transform().find(kEndPanels[i]) : nullptr;
            if (panel) endPanels_[i] = &panel->entity();
        }
        if (endPanels_[i] && endPanels_[i]->activeInHierarchy()) return true;
    }
    return false;
}

void ShotEffects::onFrame() {
    const bool shown = endPanelShown();
    if (shown && !panelWasShown_) clear();
    panelWasShown_ = shown;
}

// The tests run from the most specific to the most general, and the first that holds decides.
// Whatever none of them recognises is Ground.
ShotSurface ShotEffects::surfaceOf(const engine::Entity& struck, Vector3 point) const {
    // The tag is looked for on the topmost parent, so a hit on any child of a tagged animal counts
    // as flesh. The layers are tested on the struck object itself.
    const engine::Transform* root = &struck.transform();
    while (root->parent()) root = root->parent();
    if (root->entity().compareTag("Flesh") || struck.layer() == GameLayers::kFlesh ||
        struck.layer() == GameLayers::kHead)
        return ShotSurface::Flesh;
    if (struck.getComponent<fw::ExplosiveBarrel>()) return ShotSurface::Metal;
    // Terrain is one collider for dry land and lake bed, so only the height of the point tells
    // them apart. With waterLevel at 2, a hit at 1.5 is Water and one at exactly 2 is Ground.
    if (struck.getComponent<engine::TerrainCollider>())
        return point.y < waterLevel ? ShotSurface::Water : ShotSurface::Ground;
    if (const auto* piece = struck.getComponent<SceneryModel>()) {
        for (const ModelSurface& m : kModelSurfaces) {
            if (m.model == piece->model) return m.surface;
        }
    }
    return ShotSurface::Ground;
}

int ShotEffects::shared(int count) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * std::clamp(particleShare, 0.0f, 1.0f))));
}

void ShotEffects::impact(const engine::Entity& struck, Vector3 point, Vector3 normal) {
    const ShotSurface surface = surfaceOf(struck, point);
    for (const SurfaceLook& s : kSurfaces) {
        if (s.surface != surface) continue;
        ParticleBurst puff;
        puff.position = point + normal * 0.02f;
        puff.direction = surface == ShotSurface::Water ? Vector3::up() : normal;
        puff.spreadDegrees = s.spread;
        puff.speedMin = s.speedMin;
        puff.speedMax = s.speedMax;
        puff.lifeMin = s.lifeMin;
        puff.lifeMax = s.lifeMax;
        puff.sizeStart = s.size;
        puff.gravity = s.gravity;
        puff.drag = 2;
        puff.count = shared(s.count);
        pools_[s.puff]->emit(puff);
        if (s.mark == kKinds) return;
        ParticleBurst mark;
        mark.position = point + normal * 0.01f;
        mark.speedMin = mark.speedMax = 0;
        mark.lifeMin = mark.lifeMax = kMarkLife;
        mark.sizeStart = s.markSize;
        mark.holdShare = kMarkHold;
        mark.orientation = engine::Quaternion::fromToRotation(Vector3::up(), normal);
        pools_[s.mark]->emit(mark);
        return;
    }
}

void ShotEffects::muzzle(Vector3 at, Vector3 forward, Vector3 right) {
    // Two wisps drift ahead, slow, rise and spread; gone within 2 s, and small enough half a
    // second on (about 1 % of the screen each) never to hide the deer.
    ParticleBurst smoke;
    smoke.position = at + forward * 0.03f;
    // Warm smoke: it lifts as it leaves, whichever way the barrel points.
    smoke.direction = forward + Vector3::up() * 0.5f;
    smoke.spreadDegrees = 20;
    smoke.speedMin = 0.4f;
    smoke.speedMax = 0.8f;
    smoke.lifeMin = 1.3f;
    smoke.lifeMax = 1.9f;
    smoke.sizeStart = 0.02f;
    smoke.sizeEnd = 0.16f;
    smoke.gravity = -0.6f;
    smoke.drag = 2.5f;
    smoke.count = shared(2);
    pools_[Smoke]->emit(smoke);
    ParticleBurst casing;
    casing.position = at - forward * 0.25f;
    casing.direction = right + Vector3::up() * 0.6f;
    casing.spreadDegrees = 15;
    casing.speedMin = 1.5f;
    casing.speedMax = 2.5f;
    casing.lifeMin = casing.lifeMax = 0.6f;
    casing.sizeStart = casing.sizeEnd = 0.008f;
    casing.gravity = 9.81f;
    pools_[Casing]->emit(casing);
}

void ShotEffects::bloodMark(Vector3 point, Vector3 normal, float scale) {
    ParticleBurst mark;
    mark.position = point + normal * 0.01f;
    mark.speedMin = mark.speedMax = 0;
    // Twice a bullet mark's life: 60 seconds, of which the first 51 are at full strength.
    mark.lifeMin = mark.lifeMax = kMarkLife * 2;
    mark.sizeStart = 0.07f * scale;
    mark.holdShare = kMarkHold;
    mark.orientation = engine::Quaternion::fromToRotation(Vector3::up(), normal);
    pools_[BloodMark]->emit(mark);
}

void ShotEffects::blast(Vector3 centre, float radius) {
    const float scale = radius > 0 ? radius / kBlastRadius : 1;
    for (const BlastPart& part : kBlastParts) {
        ParticleBurst b;
        b.position = centre + Vector3::up() * 0.2f;
        b.spreadDegrees = part.spread;
        b.speedMin = part.speedMin * scale;
        b.speedMax = part.speedMax * scale;
        b.lifeMin = part.lifeMin;
        b.lifeMax = part.lifeMax;
        b.sizeStart = part.sizeStart * scale;
        b.sizeEnd = part.sizeEnd * scale;
        b.gravity = part.gravity;
        b.drag = part.drag;
        b.count = shared(part.count);
        pools_[part.kind]->emit(b);
    }
    // The ground under the blast, seen past the grenade or barrel that went off.
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::RaycastHit* ground = nullptr;
    const auto hits = physics->raycastAll(centre + Vector3::up() * 0.5f, Vector3::down(), kScorchReach + 0.5f,
                                          engine::PhysicsWorld::kDefaultLayers, false);
    for (const engine::RaycastHit& hit : hits) {
        const engine::Entity* e = hit.entity();
        if (e && e->getComponent<engine::TerrainCollider>()) {
            ground = &hit;
            break;
        }
    }
    if (!ground || ground->point.y < waterLevel) return;
    ParticleBurst scorch;
    scorch.position = ground->point + ground->normal * 0.01f;
    scorch.speedMin = scorch.speedMax = 0;
    scorch.lifeMin = scorch.lifeMax = kScorchLife;
    scorch.sizeStart = kScorchSize * scale;
    scorch.holdShare = kMarkHold;
    scorch.orientation = engine::Quaternion::fromToRotation(Vector3::up(), ground->normal);
    pools_[Scorch]->emit(scorch);
}
