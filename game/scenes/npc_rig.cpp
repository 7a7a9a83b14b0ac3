/*
 * Assembles an NPC, and the patrol route it may follow, from engine components. A route is built
 * first with buildGroup, since build takes the finished group and hands it to the brain. Within
 * build the order of components matters: the brain needs the navigation agent, and the attack
 * keeps a pointer to the audio source made just before it. Figures come from two places, the
 * level's data for each NPC and the constants below, which all NPCs share.
 */
#include "game/scenes/npc_rig.h"

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "framework/npc/npc_attack.h"
#include "framework/npc/waypoint_group.h"
#include "game/audio/sound_library.h"
#include "game/data/game_layers.h"
#include "game/npc/ai.h"
#include "game/npc/npc_appearance.h"
#include "game/wildlife/character_damage.h"

using engine::Entity;

namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
/// The eye sits near the top of the figure; the object's origin is at its feet.
constexpr float kEyeHeight = 1.6f;
/// An NPC walks a little faster than the brain's stroll.
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 5;
constexpr float kStepTime = 0.55f;
constexpr float kRunStepTime = 0.32f;

// What addClips turns into a clip: a name, a length and a wrap mode, with no keyframes.
struct ClipSpec {
    const char* name;
    float length;
    engine::WrapMode wrap;
};

// clang-format off
constexpr ClipSpec kClips[] = {
    {"idle",  2.0f, engine::WrapMode::Loop},
    {"walk",  1.1f, engine::WrapMode::Loop},
    {"run",   0.7f, engine::WrapMode::Loop},
    {"shoot", 0.4f, engine::WrapMode::Once},
};
// clang-format on

const SoundLibrary& sounds() {
    // Fetched on the first call and held by this static until the program exits, so the reference
    // handed out stays valid between calls.
    static const std::shared_ptr<const SoundLibrary> library = SoundLibrary::shared();
    return *library;
}

// Makes new clip objects on each call, so two NPCs never share one and a change to one NPC's clip
// leaves the others alone.
void addClips(engine::ClipPlayer& player) {
    for (const ClipSpec& s : kClips) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = s.name;
        clip->length = s.length;
        clip->wrapMode = s.wrap;
        player.addClip(std::move(clip));
    }
}

/// The friendly ranger answers the player; the hostile ones shout and taunt.
void addVoice(AI& ai, bool friendly) {
    const SoundLibrary& bank = sounds();
    ai.footSteps = {bank.clip("Step Grass")};
    if (friendly) {
        // Both numbered slots get the same clip, so either one gives the same answer.
        ai.followFx1 = ai.followFx2 = bank.clip("Ranger Follow");
        ai.stayFx1 = ai.stayFx2 = bank.clip("Ranger Stay");
        ai.moveToFx1 = ai.moveToFx2 = bank.clip("Ranger Move");
        ai.jokeFx = bank.clip("Ranger Joke");
    } else {
        ai.alertSnds = {bank.clip("Poacher Alert")};
        ai.tauntSnds = {bank.clip("Poacher Taunt")};
    }
}

// Fills the brain's fields while it is being added; group may be null, for an NPC without a route.
void configure(AI& ai, const NpcData& d, fw::WaypointGroup* group) {
    ai.factionNum = d.faction;
    ai.followOnUse = d.followOnUse;
    ai.standWatch = d.standWatch;
    ai.waypointGroup = group;
    ai.firstWaypoint = d.firstWaypoint;
    ai.eyeHeight = kEyeHeight;
    ai.walkSpeed = kWalkSpeed;
    ai.runSpeed = kRunSpeed;
    ai.walkStepTime = kStepTime;
    ai.runStepTime = kRunStepTime;
    ai.shootRange = d.attack.shootRange;
    ai.attackRange = d.attack.attackRange;
    // Starts equal to attackRange, and build gives the rifle's range the same figure, so change
    // them together.
    ai.attackRangeAmt = d.attack.attackRange;
    ai.listenRange = d.attack.listenRange;
    // Faction 1 alone gets the ranger's answers; any other number gets the poacher's alert and
    // taunt.
    addVoice(ai, d.faction == 1);
}

}  // namespace

// The returned rig holds plain pointers into the entity and does not own them.
NpcRig NpcRig::build(engine::Runtime& rt, engine::Transform* parent, const NpcData& d,
                     fw::WaypointGroup* group) {
    NpcRig r;
    Entity& npc = rt.createEntity(d.name, parent);
    r.npc = &npc;
    npc.setLayer(GameLayers::kFlesh);
    npc.setTag("Not Flesh");
    npc.transform().setPosition(d.position);
    npc.transform().setEulerAngles({0, d.heading, 0});
    // The agent first: the brain asks it at once whether it stands on the navmesh.
    r.agent = &npc.addComponentWith<engine::NavAgent>([](engine::NavAgent& a) {
        a.setRadius(kRadius);
        a.setHeight(kHeight);
    });
    auto& body = npc.addComponent<engine::CapsuleCollider>();
    body.setRadius(kRadius);
    body.setHeight(kHeight);
    // The origin is at the feet, so the centre goes up by half the height: 1.8 * 0.5 = 0.9. Left
    // at zero, half the capsule would be below the ground.
    body.setCenter({0, kHeight * 0.5f, 0});
    addClips(npc.addComponent<engine::ClipPlayer>());
    npc.addComponentWith<NpcAppearance>([&](NpcAppearance& a) { a.modelName = d.model; });
    r.hitPoints =
        &npc.addComponentWith<CharacterDamage>([&](CharacterDamage& c) { c.hitPoints = d.hitPoints; });
    r.brain = &npc.addComponentWith<AI>([&](AI& ai) { configure(ai, d, group); });
    auto& rifle = npc.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
        s.playOnWake = false;
        s.maxDistance = 120;
        s.minDistance = 4;
        s.setSpatialBlend(1);
        s.delayByDistance = true;
    });
    r.attack = &npc.addComponentWith<fw::NPCAttack>([&](fw::NPCAttack& a) {
        a.damage = d.attack.damage;
        a.fireRate = d.attack.fireRate;
        a.inaccuracy = d.attack.inaccuracy;
        a.range = d.attack.attackRange;
        a.aSource = &rifle;
        a.fireSnd = sounds().clip("NPC Rifle");
    });
    return r;
}

fw::WaypointGroup& NpcRig::buildGroup(engine::Runtime& rt, engine::Transform* parent,
                                      const WaypointGroupData& d) {
    Entity& root = rt.createEntity(d.name, parent);
    auto& group = root.addComponent<fw::WaypointGroup>();
    for (size_t i = 0; i < d.points.size(); ++i) {
        // Names count from 1 while the list counts from 0: wayPoints[0] is the child whose name
        // ends in "1". A row without points gives a group with an empty list.
        Entity& point = rt.createEntity(d.name + " " + std::to_string(i + 1), &root.transform());
        point.transform().setPosition(d.points[i]);
        group.wayPoints.emplace_back(&point);
    }
    return group;
}
