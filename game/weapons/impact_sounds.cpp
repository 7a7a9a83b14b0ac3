/*
 * Picks a sound for a bullet's hit: play passes the struck object to surfaceOf, which tries
 * kSurfaceRules in order, and the resulting surface indexes the clips.
 */
#include "game/weapons/impact_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "framework/damage/damage_receiver.h"
#include "framework/damage/explosive_barrel.h"

namespace {

struct SurfaceRule {
    ImpactSounds::Surface surface;
    // The barrel and flesh rules search the parents too, so a hit on a child collider counts; the
    // tree rule looks at the struck object's own name.
    bool (*matches)(const engine::Entity& struck);
};

// First match wins: a barrel takes damage too, so it comes before flesh.
constexpr SurfaceRule kSurfaceRules[] = {
    {ImpactSounds::Surface::Barrel,
     [](const engine::Entity& e) { return e.getComponentInParent<fw::ExplosiveBarrel>() != nullptr; }},
    {ImpactSounds::Surface::Flesh,
     [](const engine::Entity& e) { return e.getComponentInParent<fw::DamageReceiver>() != nullptr; }},
    {ImpactSounds::Surface::Wood, [](const engine::Entity& e) { return e.name() == "Tree"; }},
};

}  // namespace

ImpactSounds::Surface ImpactSounds::surfaceOf(const engine::Entity& struck) {
    for (const SurfaceRule& rule : kSurfaceRules) {
        if (rule.matches(struck)) return rule.surface;
    }
    return Surface::Ground;
}

void ImpactSounds::play(engine::Runtime& runtime, const engine::RaycastHit& hit) const {
    if (!hit.collider) return;
    // The surface's value is the index, so the clips must keep the enum's order.
    const auto& clip = clips[static_cast<size_t>(surfaceOf(hit.collider->entity()))];
    if (clip) engine::AudioSource::playClipAtPoint(runtime, clip, hit.point, engine::Prefs::getFloat("MusicValue"));
}
