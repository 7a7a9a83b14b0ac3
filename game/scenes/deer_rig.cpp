#include "game/scenes/deer_rig.h"

#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "framework/damage/hit_zone.h"
#include "framework/navigation/path_mover.h"
#include "framework/navigation/waypoint_path.h"
#include "game/audio/sound_library.h"
#include "game/audio/world_sound_volume.h"
#include "game/data/game_layers.h"
#include "game/map/scenery_model.h"
#include "game/wildlife/animator_clip_sync.h"
#include "game/wildlife/character_damage.h"
#include "game/wildlife/dear_controller_script.h"
#include "game/wildlife/deer_animation.h"
#include "game/wildlife/deer_kick.h"
#include "game/wildlife/deer_voice.h"
#include "game/wildlife/wound_trail.h"

using engine::Entity;
using engine::Vector3;

namespace {

/// The agent walks until the behaviour sets the speed of a move.
constexpr float kWalkSpeed = 2;
constexpr float kHeight = 1.8f;

/// Where the pointer of a pointed-deer level floats, above the deer's head.
constexpr Vector3 kPointerAt{0, 2.6f, 0.6f};

struct Zone {
    const char* name;
    Vector3 at;
    Vector3 size;
    float AnimalData::*multiplier;
    /// The layer, or -1 for the layer the level file gives the body.
    int layer;
};

// The vitals sit inside the body's box behind the front leg and stand 2 cm proud of its sides,
// so a shot from the side meets them first there while one from above, in front or behind meets
// the body. The neck rises from the body's front and stops under the head, so a shot at the head
// from behind passes over it.
// clang-format off
constexpr Zone kHead  {"Head",   {0, 1.6f, 0.9f},   {0.3f, 0.35f, 0.45f},  &AnimalData::headMultiplier,   GameLayers::kHead};
constexpr Zone kNeck  {"Neck",   {0, 1.33f, 0.8f},  {0.26f, 0.2f, 0.3f},   &AnimalData::neckMultiplier,   -1};
constexpr Zone kVitals{"Vitals", {0, 1.05f, 0.35f}, {0.54f, 0.42f, 0.44f}, &AnimalData::vitalsMultiplier, -1};
constexpr Zone kBody  {"Body",   {0, 1.1f, 0},      {0.5f, 0.6f, 1.4f},    &AnimalData::bodyMultiplier,   -1};
constexpr Zone kLegs  {"Legs",   {0, 0.4f, 0},      {0.45f, 0.8f, 1.2f},   &AnimalData::legMultiplier,    -1};
// clang-format on

Entity& addZone(engine::Runtime& rt, Entity& deer, const Zone& z, const AnimalData& a,
                DearControllerScript& brain) {
    Entity& zone = rt.createEntity(z.name, &deer.transform());
    zone.setLayer(z.layer < 0 ? a.bodyLayer : z.layer);
    zone.transform().setLocalPosition(z.at);
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.setSize(z.size);
    // Only shots and looks ask for the zones: contacts with the ground and each other are waste.
    box.setQueryOnly(true);
    zone.addComponentWith<fw::HitZone>([&](fw::HitZone& h) {
        h.damageMultiplier = a.*z.multiplier;
        h.AIComponent = &brain;
    });
    return zone;
}

std::vector<engine::Handle<fw::WaypointPath>> buildPaths(engine::Runtime& rt, engine::Transform* parent,
                                                         const AnimalData& a) {
    const std::pair<const char*, const std::vector<Vector3>*> rows[] = {
        {" Walk Path", &a.walkPath}, {" Startle Path", &a.startlePath}, {" Hit Path", &a.hitPath}};
    std::vector<engine::Handle<fw::WaypointPath>> paths;
    for (const auto& [suffix, points] : rows) {
        Entity& path = rt.createEntity(a.name + suffix, parent);
        paths.emplace_back(
            &path.addComponentWith<fw::WaypointPath>([path = points](fw::WaypointPath& w) { w.points = *path; }));
    }
    return paths;
}

/// Two 3D sources on the deer: its voice, and the gallop looped while it runs.
void addVoice(Entity& deer, DearControllerScript& script, CharacterDamage& hitPoints) {
    const std::shared_ptr<const SoundLibrary> sounds = SoundLibrary::shared();
    auto spatial = [](engine::AudioSource& s) {
        s.playOnWake = false;
        s.setSpatialBlend(1);
        s.minDistance = 3;
        s.maxDistance = 120;
        s.bus = WorldSoundVolume::kWorldBus;
    };
    auto& voice = deer.addComponentWith<engine::AudioSource>(spatial);
    auto& hooves = deer.addComponentWith<engine::AudioSource>([&](engine::AudioSource& s) {
        spatial(s);
        s.loop = true;
        s.clip = sounds->clip("Deer Hooves");
    });
    deer.addComponentWith<DeerVoice>([&](DeerVoice& v) {
        v.deer = &script;
        v.hitPoints = &hitPoints;
        v.voice = &voice;
        v.hooves = &hooves;
        v.snort = sounds->clip("Deer Snort");
        v.grunt = sounds->clip("Deer Grunt");
        v.fall = sounds->clip("Deer Fall");
    });
}

}  // namespace

DeerRig DeerRig::build(engine::Runtime& rt, engine::Transform* parent, const AnimalData& a, Entity* player) {
    DeerRig r;
    r.paths = buildPaths(rt, parent, a);
    Entity& deer = rt.createEntity(a.name, parent);
    r.deer = &deer;
    deer.setTag(a.tag);
    // Normally the animals' layer; a level may keep its huntable deer off it (see bodyLayer).
    deer.setLayer(a.bodyLayer);
    deer.transform().setPosition(a.position);
    deer.transform().setEulerAngles({0, a.heading, 0});
    r.agent = &deer.addComponentWith<engine::NavAgent>([](engine::NavAgent& n) {
        n.setSpeed(kWalkSpeed);
        n.setHeight(kHeight);
    });
    r.mover = &deer.addComponentWith<fw::PathMover>([&](fw::PathMover& m) {
        m.path = r.paths[0];
        m.loopMode = fw::PathLoopMode::Loop;
        m.moveOnStart = a.walk;
        m.approachFirst = true;
    });
    r.animator = &deer.addComponentWith<engine::Animator>(
        [](engine::Animator& an) { an.controller = DeerAnimation::controller(); });
    deer.addComponentWith<engine::ClipPlayer>([](engine::ClipPlayer& c) { DeerAnimation::addClips(c); });
    deer.addComponent<AnimatorClipSync>();
    deer.addComponent<DeerKick>();
    r.script = &deer.addComponentWith<DearControllerScript>([&](DearControllerScript& d) {
        d.idle = a.idle;
        d.walk = a.walk;
        d.run = a.run;
        d.NormalBehaviour = true;
        d.players = player;
        d.NEWPATH = r.paths;
    });
    // The deer's behaviour is the brain its hit boxes belong to.
    r.head = &addZone(rt, deer, kHead, a, *r.script);
    r.script->head = r.head;
    for (const Zone* zone : {&kNeck, &kVitals, &kBody, &kLegs}) addZone(rt, deer, *zone, a, *r.script);
    deer.addComponent<WoundTrail>();
    r.hitPoints =
        &deer.addComponentWith<CharacterDamage>([&](CharacterDamage& c) { c.hitPoints = a.hitPoints; });
    addVoice(deer, *r.script, *r.hitPoints);
    if (a.pointer) {
        // It rides with the deer; a kill takes one "arrow" away, the deer's removal the rest.
        r.pointer = &rt.createEntity("Arrow", &deer.transform());
        r.pointer->setTag("arrow");
        r.pointer->transform().setLocalPosition(kPointerAt);
        r.pointer->addComponentWith<SceneryModel>([](SceneryModel& m) { m.model = "arrow"; });
    }
    return r;
}
