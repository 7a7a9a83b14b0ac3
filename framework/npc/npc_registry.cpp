/*
 * Chooses targets for NPCs and passes on the player's move order, both by walking the handles in
 * `Npcs`. A target search measures the distance to the player, shortens the range for a sneaking
 * one, finds the nearest hostile NPC, then writes either that NPC or the player into the asking
 * brain. The move order redirects the followers and lets one of them speak.
 */
#include "framework/npc/npc_registry.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/player/fps_walker.h"

namespace fw {

namespace {

constexpr int kFactions = 3;
/// Row: a faction; column: whom it fights. Faction 1 stands with the player.
constexpr std::array<std::array<bool, kFactions>, kFactions> kHostility{{
    {false, true, true},
    {true, false, true},
    {true, true, false},
}};

bool fightsInThisScene(const NPCBrainBase* other) {
    // A switched-off NPC (or one whose object is) is no one's target until it returns.
    return other && other->isActiveAndEnabled();
}

}  // namespace

// Factions count from 1 and the table from 0, hence the shift; a number outside 1 to 3 is hostile
// to no one.
bool NPCRegistry::hostile(int a, int b) {
    if (a < 1 || a > kFactions || b < 1 || b > kFactions) return false;
    return kHostility[static_cast<size_t>(a - 1)][static_cast<size_t>(b - 1)];
}

// With range 40 and sneakRangeMod 0.4 a crouching player is noticed within 16 and a prone one
// within 12. Prone is tested first, so it wins when both flags are set.
float NPCRegistry::playerRange(const NPCBrainBase& npc, float range) const {
    const ::fw::FPSWalker* walker = npc.FPSWalker.get();
    if (npc.heardPlayer || !walker) return range;
    if (walker->prone) return range * npc.sneakRangeMod * 0.75f;
    if (walker->crouched) return range * npc.sneakRangeMod;
    return range;
}

NPCBrainBase* NPCRegistry::nearestEnemy(const NPCBrainBase& npc, engine::Vector3 position, float range, int faction,
                                        float& distance) const {
    NPCBrainBase* best = nullptr;
    // Starting at the range makes it the limit too: an enemy at exactly that distance is not
    // taken, and `distance` stays at the range when none is found.
    distance = range;
    for (const auto& handle : Npcs) {
        NPCBrainBase* other = handle.get();
        if (other == &npc || !fightsInThisScene(other) || !hostile(faction, other->factionNum)) continue;
        const float n = engine::Vector3::distance(position, other->transform().position());
        // Strictly nearer, so the earlier of two at the same distance keeps the place.
        if (n < distance) {
            distance = n;
            best = other;
        }
    }
    return best;
}

void NPCRegistry::FindClosestTarget(engine::Entity&, NPCBrainBase& npc, engine::Vector3 position, float range,
                                    int faction) {
    engine::Entity* player = npc.playerTransform.get();
    const float p = player ? engine::Vector3::distance(position, player->transform().position())
                           : engine::Mathf::kInfinity;
    const float r = playerRange(npc, range);
    float n = range;
    NPCBrainBase* enemy = nearestEnemy(npc, position, range, faction, n);
    // For a non-hunter of faction 2 or 3, the player must be inside the shortened range and
    // strictly nearer than the enemy. With r 16 and p 12, an enemy at 20 loses to the player and
    // one at 10 wins. A missing player is infinitely far, which also leads here.
    if ((faction == 1 || r <= p || n <= p) && !npc.huntPlayer) {
        if (!enemy) return;
        npc.TargetAIComponent = enemy;
        npc.targetEyeHeight = enemy->eyeHeight;
        npc.target = &enemy->entity();
        npc.lastVisibleTargetPosition = enemy->aimPoint();
        return;
    }
    npc.target = npc.playerTransform;
    npc.TargetAIComponent = nullptr;
    const ::fw::FPSWalker* walker = npc.FPSWalker.get();
    npc.targetEyeHeight = walker ? walker->capsuleHeight() * 0.25f : 0.0f;
}

void NPCRegistry::MoveFolowingNpcs(engine::Vector3 point) {
    bool spoken = false;
    for (const auto& handle : Npcs) {
        NPCBrainBase* npc = handle.get();
        if (!npc || npc->leadPlayer || npc->factionNum != 1 || !(npc->followPlayer || npc->orderedMove)) continue;
        npc->GoToPosition(point, true);
        // The order replaces following; an NPC whose orderedMove is set still answers the next
        // order.
        npc->followPlayer = false;
        if (!spoken && (npc->moveToFx1 || npc->moveToFx2)) {
            sayMoveLine(*npc);
            spoken = true;
        }
    }
}

void NPCRegistry::sayMoveLine(NPCBrainBase& npc) {
    engine::Random& random = runtime().random();
    const auto& clip = random.value() > 0.5f ? npc.moveToFx1 : npc.moveToFx2;
    engine::AudioSource* voice = npc.vocalFx.get();
    if (!clip || !voice) return;
    voice->clip = clip;
    voice->pitch = random.range(0.94f, 1.0f);
    // The order is acknowledged over the radio: heard the same wherever the NPC stands.
    voice->setSpatialBlend(0);
    voice->play();
}

}  // namespace fw
